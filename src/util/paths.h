#pragma once

#include <filesystem>
#include <string_view>

// The folder beside the database file named after it: /data/pos.db, "exports" -> /data/pos-exports.
// Only the name is made here; whoever writes into the folder creates it.
std::filesystem::path sibling_dir(std::string_view db_path, std::string_view suffix);
