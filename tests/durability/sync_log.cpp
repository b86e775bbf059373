// Preloaded into a child process: every write, sync and rename it makes goes, with the paths it
// names, as one line into the file that QV_SYNC_LOG names, so that a test can see the order in
// which a file reached the disk. The log is written with raw system calls, which none of the
// calls below sees. A sync of the file or folder that QV_SYNC_REFUSE names fails as a disk
// that cannot be written does.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string path_of(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char buffer[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, size_t(n)) : "fd " + std::to_string(fd);
}

std::string path_at(int dir, const char* path) {
  if (path[0] == '/' || dir == AT_FDCWD) return path;
  return path_of(dir) + "/" + path;
}

void log_line(std::string line) {
  const char* file = std::getenv("QV_SYNC_LOG");
  if (file == nullptr) return;
  line += '\n';
  const long fd =
      syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)syscall(SYS_write, fd, line.data(), line.size());
  (void)syscall(SYS_close, fd);
}

void log_fd(const char* what, int fd) {
  log_line(std::string(what) + '\t' + path_of(fd));
}

void log_rename(int from_dir, const char* from, int to_dir, const char* to) {
  log_line("rename\t" + path_at(from_dir, from) + '\t' + path_at(to_dir, to));
}

// The sync of that file is to fail, as the test asked.
bool refused(int fd) {
  const char* path = std::getenv("QV_SYNC_REFUSE");
  return path != nullptr && path_of(fd) == path;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t size) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  log_fd("write", fd);
  return real(fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  log_fd("write", fd);
  return real(fd, bytes, size, at);
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t at) {
  static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  log_fd("write", fd);
  return real(fd, bytes, size, at);
}

ssize_t writev(int fd, const iovec* parts, int count) {
  static const auto real = next<ssize_t (*)(int, const iovec*, int)>("writev");
  log_fd("write", fd);
  return real(fd, parts, count);
}

int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  log_fd("sync", fd);
  if (refused(fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = next<int (*)(int)>("fdatasync");
  log_fd("sync", fd);
  return real(fd);
}

int rename(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  log_rename(AT_FDCWD, from, AT_FDCWD, to);
  return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
  log_rename(from_dir, from, to_dir, to);
  return real(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  log_rename(from_dir, from, to_dir, to);
  return real(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
