/*
 * Identifies a file by device and inode through stat, which follows symbolic links.
 */
#include "files/file_id.h"

#include <sys/stat.h>

std::optional<FileId> file_id(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}
