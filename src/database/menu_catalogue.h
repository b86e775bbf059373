#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/connection.h"
#include "models/enums.h"
#include "util/result.h"

struct MenuCategory;
struct MenuItem;

// The menu as every screen lists it: items with a category, by category name (ASCII
// case folded) and then item name.
Result<std::vector<MenuItem>> fetch_menu_items(db::Connection& conn);
Result<std::vector<MenuCategory>> fetch_categories(db::Connection& conn);

// A trimmed name of 1 to 50 characters, unique ignoring ASCII case. The caller adds the
// result to its own sorted list; nothing is read back.
Result<MenuCategory> create_category(const std::string& db_path, std::string_view name);

// No id inserts the item; an id updates that row (none with that id: nothing changes). The
// values were checked by the form and are stored as given. The result is the whole menu.
Result<std::vector<MenuItem>> save_menu_item(const std::string& db_path, std::optional<int64_t> id,
                                             std::string_view name, int64_t category_id,
                                             std::string_view category_name, int64_t price_cents,
                                             MenuItemStatus status);
