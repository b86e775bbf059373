#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

// The database, its copies and the exports hold password hashes and every sale: what the
// program creates on disk is readable by its owner only.

inline constexpr mode_t kOwnerOnlyFile = 0600;
inline constexpr mode_t kOwnerOnlyFolder = 0700;

// The system's own text for an errno value, such as "No space left on device".
std::string system_error_text(int code);

// The folder with any missing parents. The folder itself is owner-only when made here; one
// that exists keeps its mode, so a folder set up by hand goes on working as it was.
Status make_private_folder(const std::filesystem::path& folder);

// Every byte, however many writes the system needs for them.
Status write_all(int fd, std::string_view bytes);
