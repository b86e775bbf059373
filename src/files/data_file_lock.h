#pragma once

#include <string>

#include "util/result.h"

// One program per data file: two copies writing one database undo each other's sales,
// merges and rights, so the second copy is refused before it opens a connection.

// An exclusive lock on the file beside the database that lasts while this object lives.
// The system drops it when the process ends, however it ends, so a lock file left by a crash
// stops nothing; the lock file itself never holds a byte.
class DataFileLock {
 public:
  DataFileLock(DataFileLock&& other) noexcept;
  DataFileLock& operator=(DataFileLock&& other) noexcept;
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;
  ~DataFileLock();

 private:
  explicit DataFileLock(int fd) : fd_(fd) {}
  friend Result<DataFileLock> lock_data_file(const std::string& db_path);
  int fd_ = -1;
};

// "quorvanta.db" -> "quorvanta.db.lock": beside the database, and never replaced with it.
std::string lock_file_path(const std::string& db_path);

// Takes the lock without waiting. Held elsewhere: "Another copy of Quorvanta is using {}"
// with the database path; any other failure names the lock file.
Result<DataFileLock> lock_data_file(const std::string& db_path);
