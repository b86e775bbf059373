#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The folder that holds the database: the home folder's "Library/Application Support/Quorvanta",
// or "." when there is no home folder.
std::filesystem::path data_folder(const std::optional<std::string>& home);

// The database file inside the data folder. Its bytes are the folder's own, also where they
// are not valid UTF-8, so that the file is opened in the folder that was created.
std::string database_path(const std::filesystem::path& folder);

// The folder beside the database file named after it: /data/pos.db, "exports" -> /data/pos-exports.
// Only the name is made here; whoever writes into the folder creates it.
std::filesystem::path sibling_dir(std::string_view db_path, std::string_view suffix);
