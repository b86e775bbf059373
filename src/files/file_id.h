#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

// A file by its device and inode, so that a file is known under any of its names.
struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

// Nothing when the file cannot be found.
std::optional<FileId> file_id(const std::filesystem::path& path);
