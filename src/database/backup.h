#pragma once

#include <string>

#include "models/backup.h"
#include "util/result.h"

// Backups of the live database, in the backups folder beside it.

// A complete, checked copy in the backups folder, recorded in backup_history; gives its path,
// and the history's error when the copy stands but could not be recorded.
Result<BackupFile> create_backup(const std::string& db_path);
