#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "util/result.h"

// Files that appear under their final name only when whole on the disk: written under a part
// name beside the target, synced, renamed into place, and the folder synced after the rename,
// so that a power cut leaves the old file or the whole new one.

// The name to try at the n-th attempt, from 1.
using PartNames = std::function<std::filesystem::path(int n)>;

// The target T that a part file beside it, "T.{inode}.part", was made for, when the file of
// that name in the folder is the one the program made under it: the number in its name is its
// own inode, it is a regular file of this user and it has no other name. A user's file given
// such a name by hand fails that. Nothing for any other file.
std::optional<std::string> own_part_target(const std::filesystem::path& folder,
                                           std::string_view name);

// What a killed run left in the folder: each part file the program can tell it made
// (own_part_target) and that `removable` accepts, given its path and its target's name, goes
// with its companions, the companions first. Only while the program holds the data file's
// lock, since another copy's part files are that copy's.
void remove_own_parts(const std::filesystem::path& folder,
                      const std::function<bool(const std::filesystem::path& part,
                                               std::string_view target)>& removable,
                      std::span<const char* const> companions = {});

// A file written in place of another, made here under a name no file had: removed, with the
// files kept beside it under its name and a suffix (a database's logs), unless it was put in
// place. A file that was there already is never touched.
class PartFile {
 public:
  // Beside the target under "T.{inode}.part", the name that tells the file apart from any other
  // after a crash (own_part_target).
  static Result<PartFile> make_beside(const std::filesystem::path& target, mode_t mode,
                                      std::span<const char* const> companions = {});
  ~PartFile();
  PartFile(PartFile&& other) noexcept;
  PartFile& operator=(PartFile&&) = delete;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Every byte, into the empty part file.
  Status write(std::string_view bytes) const;
  // Its bytes on the disk.
  Status sync() const;
  // Renamed over the target, which it replaces; the folder is not synced yet.
  Status rename_over(const std::filesystem::path& target);
  // Synced, renamed over the target, and the target's folder synced.
  Status put_in_place(const std::filesystem::path& target);
  // Synced and renamed to the first name free of the `tries` given, never over a file; the
  // folder synced. Gives that name.
  Result<std::filesystem::path> put_under_free_name(const PartNames& names, int tries);

 private:
  PartFile(std::filesystem::path path, std::span<const char* const> companions)
      : path_(std::move(path)), companions_(companions) {}
  std::filesystem::path path_;
  std::span<const char* const> companions_;
  bool installed_ = false;
};

// The folder the file's name is in, "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& file);

// The new name of a file in that folder on the disk.
Status sync_folder_of(const std::filesystem::path& file);

// A failed file operation as the system's text for it.
Status io_error_text(const std::error_code& ec);
