/*
 * Builds where the database lives and names the folders kept beside it, from an optional home
 * folder and a database path string, without touching the disk.
 */
#include "util/paths.h"

#include <string>

#include "util/utf8.h"

namespace fs = std::filesystem;

fs::path data_folder(const std::optional<std::string>& home) {
  if (!home) return fs::path(".");
  return fs::path(*home) / "Library/Application Support" / "Quorvanta";
}

std::string database_path(const fs::path& folder) {
  return (folder / "quorvanta.db").native();
}

fs::path sibling_dir(std::string_view db_path, std::string_view suffix) {
  fs::path path{std::string(db_path)};
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string stem = path.has_filename() ? path.stem().native() : std::string();
  // A bare "pos.db" has no parent, so its folder becomes "."; a stem that is empty, as for
  // "/data/", or not valid UTF-8 falls back to a fixed name.
  if (stem.empty() || !is_valid_utf8(stem)) stem = "quorvanta";
  return folder / (stem + "-" + std::string(suffix));
}
