#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "models/records.h"
#include "util/result.h"

// Backups of the live database beside it, and putting one back in its place.

// A complete, checked copy in the backups folder, recorded in backup_history; gives its path.
Result<std::string> create_backup(const std::string& db_path);

// Checks the chosen file, keeps a safety copy of the live file, puts the chosen file in its
// place (the live file is at every moment either the old database or the new one) and loads it.
Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path);

// Whole seconds since 1970-01-01 UTC by the system clock.
Result<uint64_t> unix_now_secs();

// A failed file operation as the system's text for it.
Status io_error_text(const std::error_code& ec);
