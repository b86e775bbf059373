#pragma once

#include <sys/types.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "database/access/connection.h"
#include "files/file_id.h"
#include "files/part_file.h"
#include "util/result.h"

// Copies of a database file, for backups and restores alike: made only through SQLite's
// online backup, written under a part name, and cleaned up after a crash.

// What SQLite keeps beside a database file: its rollback journal, or its log and the log's index.
inline constexpr std::array kLogSuffixes = {"-journal", "-wal", "-shm"};

// The live database where a symbolic link leads, so that a file put in its place goes there
// and the link stays; the path as given when it leads nowhere yet.
std::filesystem::path live_file(const std::string& db_path);

// An empty part file beside the target, removed with its logs unless it is put in place.
Result<PartFile> make_database_part(const std::filesystem::path& target, mode_t mode);

// The text of a failed copy for SQLite's result code.
std::string copy_error_text(int rc);
using CopyErrorText = std::function<std::string(int rc)>;

// The one way a database is copied: SQLite's online backup, which reads a write-ahead log with
// its file and gives one consistent state even while others write, into the empty part file in
// rollback-journal mode, so that the copy holds everything by itself, whatever mode the source
// was in. A copy of the file's bytes would lose the commits still in its log.
Status copy_database(db::Connection& from, const PartFile& to,
                     const CopyErrorText& error_text = copy_error_text);

// The backups folder beside the database, made owner-only when missing.
Result<std::filesystem::path> make_backups_folder(const std::string& db_path);

// A copy of the database `from` reads, in the folder as "{base}.db", or "{base}-2.db"... when
// that name is taken: never over another file. The connection is closed once the copy is
// whole, and `check`, when given, passes the copy before it takes its name. Gives that name.
using CopyCheck = std::function<Status(const std::filesystem::path& copy)>;
Result<std::filesystem::path> keep_copy(db::Connection& from, const std::filesystem::path& folder,
                                        std::string_view base, const CopyCheck& check = {});

// What a killed backup or restore left beside the live file and in the backups folder: the part
// files the program can tell it made there, and their logs, but never the file chosen for a
// restore. Only while the program holds the data file's lock, since another copy's part files
// are that copy's.
void remove_left_parts(const std::string& db_path, std::optional<FileId> chosen = std::nullopt);
