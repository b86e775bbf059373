#include "files/part_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "files/private_files.h"

namespace fs = std::filesystem;

namespace {

// Ends the name of a file written in place of another until it is renamed.
constexpr std::string_view kPartSuffix = ".part";

tl::unexpected<std::string> errno_status() {
  return fail(system_error_text(errno));
}

void remove_companions(const fs::path& file, std::span<const char* const> companions) {
  std::error_code ignored;
  for (const char* suffix : companions) fs::remove(fs::path(file) += suffix, ignored);
}

// A new file of exactly that mode, whatever the process's file-creation mask; -1 with errno
// set when it cannot be made, EEXIST when the name is taken.
int make_new_file(const fs::path& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (::fchmod(fd, mode) == 0) {
    ::close(fd);
    return 0;
  }
  const int saved = errno;
  ::close(fd);
  ::unlink(path.c_str());
  errno = saved;
  return -1;
}

Status sync_path(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno_status();
  const int rc = ::fsync(fd);
  const Status synced = rc == 0 ? Status{} : errno_status();
  ::close(fd);
  return synced;
}

// Renames without ever replacing a file; -1 with errno EEXIST when the name is taken.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system that cannot rename so: a second name, which is never made over another,
  // then the part's name goes.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

// Never through a link put in its place.
int open_for_writing(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
}

Status close_after(int fd, Status written) {
  if (::close(fd) != 0 && written) return errno_status();
  return written;
}

fs::path marked_name(const fs::path& target, ino_t inode) {
  fs::path part = target;
  part += fmt::format(".{}{}", inode, kPartSuffix);
  return part;
}

// An unnamed new file in the target's folder, of exactly that mode: a crash before it has a
// name leaves nothing. -1 with errno set, EOPNOTSUPP when the system makes no unnamed files.
int make_unnamed(const fs::path& target, mode_t mode) {
  const int fd = ::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    // Older kernels and some file systems know no unnamed files, and say so in these ways.
    if (errno == EISDIR || errno == EINVAL) errno = EOPNOTSUPP;
    return -1;
  }
  if (::fchmod(fd, mode) == 0) return fd;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return -1;
}

// The unnamed file under its marked name; -1 with errno set, EEXIST when that name is taken,
// EOPNOTSUPP when the system cannot give it a name.
int mark(int fd, const fs::path& target, fs::path& made) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  made = marked_name(target, st.st_ino);
  const std::string self = fmt::format("/proc/self/fd/{}", fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, made.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == ENOENT && !fs::exists("/proc/self/fd")) errno = EOPNOTSUPP;
  return -1;
}

// Where unnamed files cannot be made: under a random name first, then renamed to the marked
// one. A crash in between leaves an empty file that no clean-up can tell is the program's.
int make_then_mark(const fs::path& target, mode_t mode, fs::path& made) {
  const fs::path first = marked_name(target, static_cast<ino_t>(std::random_device{}()));
  if (make_new_file(first, mode) != 0) return -1;
  struct stat st {};
  if (::stat(first.c_str(), &st) == 0) {
    made = marked_name(target, st.st_ino);
    if (made == first || rename_no_replace(first, made) == 0) return 0;
  }
  const int saved = errno;
  ::unlink(first.c_str());
  errno = saved;
  return -1;
}

}  // namespace

std::optional<std::string> own_part_target(const fs::path& folder, std::string_view name) {
  if (!name.ends_with(kPartSuffix)) return std::nullopt;
  name.remove_suffix(kPartSuffix.size());
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view number = name.substr(dot + 1);
  ino_t inode = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), inode);
  if (ec != std::errc() || end != number.data() + number.size() || number != std::to_string(inode))
    return std::nullopt;
  struct stat st {};
  const fs::path path = folder / fmt::format("{}{}", name, kPartSuffix);
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode) || st.st_ino != inode || st.st_uid != ::geteuid() || st.st_nlink != 1)
    return std::nullopt;
  return std::string(name.substr(0, dot));
}

void remove_own_parts(const fs::path& folder,
                      const std::function<bool(const fs::path&, std::string_view)>& removable,
                      std::span<const char* const> companions) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const auto target = own_part_target(folder, entry.path().filename().string());
    if (!target || !removable(entry.path(), *target)) continue;
    // The logs first, as a part file's own clean-up does.
    remove_companions(entry.path(), companions);
    std::error_code ignored;
    fs::remove(entry.path(), ignored);
  }
}

Result<PartFile> PartFile::make_beside(const fs::path& target, mode_t mode,
                                       std::span<const char* const> companions) {
  constexpr int kTries = 8;
  // Files whose name another file has: kept open until the end, so that the next one made
  // gets another number.
  std::vector<int> taken;
  const auto made = [&]() -> Result<fs::path> {
    bool unnamed = true;
    for (int n = 0; n < kTries; ++n) {
      fs::path path;
      int rc = -1;
      if (unnamed) {
        const int fd = make_unnamed(target, mode);
        rc = fd >= 0 ? mark(fd, target, path) : -1;
        const int error = errno;
        if (fd >= 0 && rc != 0 && error == EEXIST) {
          taken.push_back(fd);
          continue;
        }
        if (fd >= 0) ::close(fd);
        errno = error;
        unnamed = rc == 0 || error != EOPNOTSUPP;
      }
      if (!unnamed) rc = make_then_mark(target, mode, path);
      if (rc == 0) return path;
      if (errno != EEXIST) return errno_status();
    }
    return fail(system_error_text(EEXIST));
  }();
  for (int fd : taken) ::close(fd);
  QV_TRY(fs::path path, made);
  // Logs under this name belonged to an earlier file of the same number, which a crash left;
  // SQLite would play them into this one.
  remove_companions(path, companions);
  return PartFile(std::move(path), companions);
}

PartFile::~PartFile() {
  if (path_.empty() || installed_) return;
  // The logs first: a crash in between leaves the file, which still tells what it is.
  remove_companions(path_, companions_);
  std::error_code ignored;
  fs::remove(path_, ignored);
}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      companions_(other.companions_),
      installed_(other.installed_) {}

Status PartFile::write(std::string_view bytes) const {
  const int out = open_for_writing(path_);
  if (out < 0) return errno_status();
  return close_after(out, write_all(out, bytes));
}

Status PartFile::sync() const {
  return sync_path(path_, O_RDONLY);
}

Status PartFile::rename_over(const fs::path& target) {
  std::error_code ec;
  fs::rename(path_, target, ec);
  QV_CHECK(io_error_text(ec));
  installed_ = true;
  return {};
}

Status PartFile::put_in_place(const fs::path& target) {
  QV_CHECK(sync());
  QV_CHECK(rename_over(target));
  return sync_folder_of(target);
}

Result<fs::path> PartFile::put_under_free_name(const PartNames& names, int tries) {
  QV_CHECK(sync());
  for (int n = 1; n <= tries; ++n) {
    fs::path target = names(n);
    if (rename_no_replace(path_, target) != 0) {
      if (errno == EEXIST) continue;
      return errno_status();
    }
    installed_ = true;
    QV_CHECK(sync_folder_of(target));
    return target;
  }
  return fail(system_error_text(EEXIST));
}

fs::path folder_of(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

Status sync_folder_of(const fs::path& file) {
  return sync_path(folder_of(file), O_RDONLY | O_DIRECTORY);
}

Status io_error_text(const std::error_code& ec) {
  if (!ec) return {};
  return fail(ec.message());
}
