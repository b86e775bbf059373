#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "files/data_file_lock.h"
#include "util/result.h"

struct InitialData;

// Putting a backup, or any database file the user chooses, in the live database's place.

// Copies the chosen database (its write-ahead log included) beside the live file, checks and
// loads that copy, keeps a safety copy of the live database and renames the checked copy over
// it; then loads the live file. The live file is at every moment the old database or the new
// one, and any refusal leaves the old one in place. From the safety copy until the rename no
// other connection writes the live file, so that the copy holds every commit, its log's too.
Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path);

// The same for the program, whose lock on the live file moves to each file put in its place
// before that file takes the database's name. A live path that is a symbolic link stays one:
// the new file goes where it leads.
Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path,
                                   DataFileLock& lock);

// The load that ends a restore, on the live path once the new file is in place.
using InstalledLoad = std::function<Result<InitialData>(const std::string& db_path)>;
// The same with that load given, so that a test can make it fail.
Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path,
                                   const InstalledLoad& load_installed);
