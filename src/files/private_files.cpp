#include "files/private_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

std::string system_error_text(int code) {
  return std::system_category().message(code);
}

Status make_private_folder(const fs::path& folder) {
  if (folder.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
    if (ec) return fail(ec.message());
  }
  // The file-creation mask could take the owner's own rights away, and nothing could be
  // written into the folder.
  if (::mkdir(folder.c_str(), kOwnerOnlyFolder) == 0) {
    if (::chmod(folder.c_str(), kOwnerOnlyFolder) == 0) return {};
    return fail(system_error_text(errno));
  }
  if (errno != EEXIST) return fail(system_error_text(errno));
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  return fail(system_error_text(ENOTDIR));
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}
