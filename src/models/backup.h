#pragma once

#include <optional>
#include <string>

// A backup file standing in the backups folder, and whether backup_history holds it.
struct BackupFile {
  std::string path;
  // The history row's error, when the file was written but not recorded.
  std::optional<std::string> unrecorded;
  bool operator==(const BackupFile&) const = default;
};
