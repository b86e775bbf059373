#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

// Writes "sales-{unix seconds}.{extension}" into the folder (made with its parents when
// missing) and returns its path. The file is its owner's alone and appears under that name
// only once complete: an export of the same kind within the same second replaces it, a
// failure leaves no file.
Result<std::string> write_export(const std::filesystem::path& folder, std::string_view extension,
                                 std::string_view bytes);

// The same at a given time, for tests.
Result<std::string> write_export_at(const std::filesystem::path& folder, std::string_view extension,
                                    std::string_view bytes,
                                    std::chrono::system_clock::time_point now);

// What a killed export left in the folder: the part files the program can tell it made for an
// export. Only while the program holds the data file's lock.
void remove_left_exports(const std::filesystem::path& folder);

// The folder beside the database file that exports go to.
std::filesystem::path export_folder(std::string_view db_path);
