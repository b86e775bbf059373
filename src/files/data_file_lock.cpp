#include "files/data_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <fmt/format.h>

#include "files/private_files.h"

namespace {

std::string lock_error(const std::string& lock_path, int code) {
  return fmt::format("Cannot lock {}: {}", lock_path, system_error_text(code));
}

}  // namespace

DataFileLock::DataFileLock(DataFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFileLock& DataFileLock::operator=(DataFileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFileLock::~DataFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string lock_file_path(const std::string& db_path) {
  return db_path + ".lock";
}

Result<DataFileLock> lock_data_file(const std::string& db_path) {
  const std::string path = lock_file_path(db_path);
  // Opened for reading only, so nothing is ever written to it; a FIFO put in its place does
  // not keep the open waiting, and a link is not followed out of the data folder.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        kOwnerOnlyFile);
  if (fd < 0) return fail(lock_error(path, errno));
  DataFileLock lock(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(lock_error(path, errno));
  if (!S_ISREG(st.st_mode)) return fail(fmt::format("Cannot lock {}: not a regular file", path));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return fail(fmt::format("Another copy of Quorvanta is using {}", db_path));
    return fail(lock_error(path, errno));
  }
  return lock;
}
