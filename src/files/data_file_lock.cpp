#include "files/data_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "files/file_id.h"
#include "files/private_files.h"

namespace fs = std::filesystem;

namespace {

std::string lock_error(const std::string& path, int code) {
  return fmt::format("Cannot lock {}: {}", path, system_error_text(code));
}

std::string refused(const std::string& db_path) {
  return fmt::format("Another copy of Quorvanta is using {}", db_path);
}

// 0 when taken, else the errno value: EWOULDBLOCK when another holds it.
int take_flock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

void close_fd(int fd) {
  if (fd >= 0) ::close(fd);
}

// Opened for reading only, so nothing is ever written to it; a FIFO put in its place does
// not keep the open waiting, and a link is not followed out of the data folder.
Result<int> lock_name_beside(const std::string& db_path) {
  const std::string path = lock_file_path(db_path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        kOwnerOnlyFile);
  if (fd < 0) return fail(lock_error(path, errno));
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? errno : 0;
  if (error == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(fmt::format("Cannot lock {}: not a regular file", path));
  }
  if (error == 0) error = take_flock(fd);
  if (error == 0) return fd;
  ::close(fd);
  if (error == EWOULDBLOCK) return fail(refused(db_path));
  return fail(lock_error(path, error));
}

// The database file through every link, made empty when missing, so that it is locked before
// any connection opens it; -1 when it is something other than a regular file, which no
// connection will open either.
Result<int> open_database_file(const std::string& db_path) {
  struct stat st {};
  if (::stat(db_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
  const int fd = ::open(db_path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                        kOwnerOnlyFile);
  if (fd < 0) return fail(lock_error(db_path, errno));
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  ::close(fd);
  return -1;
}

// The name the system gives the open file, when that name still leads to it.
std::string resolved_name(const std::string& db_path, int fd) {
  struct stat st {};
  std::error_code ec;
  const fs::path real = fs::canonical(db_path, ec);
  if (ec || ::fstat(fd, &st) != 0 || file_id(real) != FileId{st.st_dev, st.st_ino}) return db_path;
  return real.string();
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    close_fd(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  close_fd(fd_);
}

Result<FileLock> lock_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail(lock_error(file.string(), errno));
  FileLock lock(fd);
  if (const int error = take_flock(fd); error != 0) return fail(lock_error(file.string(), error));
  return lock;
}

DataFileLock::DataFileLock(DataFileLock&& other) noexcept
    : name_fd_(std::exchange(other.name_fd_, -1)),
      file_fd_(other.file_fd_.exchange(-1)),
      database_file_(std::move(other.database_file_)) {}

DataFileLock& DataFileLock::operator=(DataFileLock&& other) noexcept {
  if (this != &other) {
    close_fd(name_fd_);
    close_fd(file_fd_.exchange(other.file_fd_.exchange(-1)));
    name_fd_ = std::exchange(other.name_fd_, -1);
    database_file_ = std::move(other.database_file_);
  }
  return *this;
}

DataFileLock::~DataFileLock() {
  close_fd(file_fd_.exchange(-1));
  close_fd(name_fd_);
}

void DataFileLock::follow(FileLock installed) {
  // The file let go has no connection left: a restore closes its own before the rename.
  close_fd(file_fd_.exchange(std::exchange(installed.fd_, -1)));
}

std::string lock_file_path(const std::string& db_path) {
  return db_path + ".lock";
}

Result<DataFileLock> lock_data_file(const std::string& db_path) {
  QV_TRY(const int name_fd, lock_name_beside(db_path));
  DataFileLock lock(name_fd, db_path);
  QV_TRY(const int file_fd, open_database_file(db_path));
  if (file_fd < 0) return lock;
  lock.file_fd_ = file_fd;
  if (const int error = take_flock(file_fd); error != 0) {
    if (error == EWOULDBLOCK) return fail(refused(db_path));
    return fail(lock_error(db_path, error));
  }
  lock.database_file_ = resolved_name(db_path, file_fd);
  return lock;
}
