#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "util/result.h"

// One program per data file: two copies writing one database undo each other's sales,
// merges and rights, so the second copy is refused before it opens a connection.

// An exclusive lock on one file itself, its inode, whatever name reaches it, while this lives.
// It is a flock lock, which the system keeps apart from the byte-range locks SQLite takes on
// the same file, so neither disturbs the other.
class FileLock {
 public:
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  friend class DataFileLock;
  friend Result<FileLock> lock_file(const std::filesystem::path& file);
  int fd_ = -1;
};

// Taken without waiting, on a file about to be put in the database's place.
Result<FileLock> lock_file(const std::filesystem::path& file);

// The lock on the file beside the database and on the database file itself, while this object
// lives. The first stops a copy started on the same name, the second one that reaches the file
// by a link, a hard link or another spelling of its path, or after the file beside it was
// deleted. The system drops both when the process ends, however it ends, so a lock file left
// by a crash stops nothing; the lock file itself never holds a byte.
//
// The descriptor on the database stays open as long as the lock: closing any descriptor of a
// file drops every byte-range lock the process holds on it, SQLite's own included.
class DataFileLock {
 public:
  DataFileLock(DataFileLock&& other) noexcept;
  DataFileLock& operator=(DataFileLock&& other) noexcept;
  DataFileLock(const DataFileLock&) = delete;
  DataFileLock& operator=(const DataFileLock&) = delete;
  ~DataFileLock();

  // The database file as the system names it, with links and ".." resolved, once it is locked;
  // the path as given when it is no regular file (the load then says what it is).
  const std::string& database_file() const { return database_file_; }

  // From now on the lock holds that file, just put in the database's place, and no longer the
  // one it replaced. Called by the one restore that runs at a time.
  void follow(FileLock installed);

 private:
  DataFileLock(int name_fd, std::string database_file)
      : name_fd_(name_fd), database_file_(std::move(database_file)) {}
  friend Result<DataFileLock> lock_data_file(const std::string& db_path);
  int name_fd_ = -1;
  // The one member that changes after start-up, and not on the main thread: the App owns the
  // lock there, while follow() swaps the descriptor on the pool thread that runs a restore, and
  // the last owner, on either thread, closes it. Each change is one exchange, so a descriptor is
  // taken out, and closed, exactly once.
  std::atomic<int> file_fd_ = -1;
  std::string database_file_;
};

// "quorvanta.db" -> "quorvanta.db.lock": beside the database, and never replaced with it.
std::string lock_file_path(const std::string& db_path);

// Takes both locks without waiting, making an empty database file when there is none. Held
// elsewhere: "Another copy of Quorvanta is using {}" with the database path; any other failure
// names the file that could not be locked.
Result<DataFileLock> lock_data_file(const std::string& db_path);
