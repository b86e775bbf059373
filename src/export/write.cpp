#include "export/write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include <fmt/format.h>

#include "files/private_files.h"
#include "util/paths.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

// Closes the descriptor and removes the temporary file unless it was renamed into place.
class TempFile {
 public:
  TempFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  Status close() {
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) return fail(system_error_text(errno));
    return {};
  }
  void keep() { kept_ = true; }

 private:
  int fd_;
  fs::path path_;
  bool kept_ = false;
};

// A fresh name beside the final one; O_EXCL makes sure no other writer holds it.
Result<std::unique_ptr<TempFile>> create_temp(const fs::path& folder, const std::string& name) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    fs::path path = folder / fmt::format(".{}.{:08x}.tmp", name, random());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
    if (fd >= 0) return std::make_unique<TempFile>(fd, std::move(path));
    if (errno != EEXIST || attempt == 16) return fail(system_error_text(errno));
  }
}

// So that the rename survives a power cut too; a folder that refuses is no failure of the export.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Result<std::string> write_export_at(const fs::path& folder, std::string_view extension,
                                    std::string_view bytes,
                                    std::chrono::system_clock::time_point now) {
  QV_CHECK(make_private_folder(folder));

  const auto since_epoch = now.time_since_epoch();
  if (since_epoch.count() < 0) return fail("second time provided was later than self");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  const std::string name = fmt::format("sales-{}.{}", seconds, extension);
  const fs::path target = folder / name;

  QV_TRY(auto temp, create_temp(folder, name));
  QV_CHECK(write_all(temp->fd(), bytes));
  if (::fsync(temp->fd()) != 0) return fail(system_error_text(errno));
  QV_CHECK(temp->close());
  if (::rename(temp->path().c_str(), target.c_str()) != 0) return fail(system_error_text(errno));
  temp->keep();
  sync_folder(folder);
  return lossy_utf8(target.native());
}

Result<std::string> write_export(const fs::path& folder, std::string_view extension,
                                 std::string_view bytes) {
  return write_export_at(folder, extension, bytes, std::chrono::system_clock::now());
}

fs::path export_folder(std::string_view db_path) {
  return sibling_dir(db_path, "exports");
}
