#pragma once

#include <vector>

#include "database/access/connection.h"
#include "models/records.h"
#include "util/result.h"

// The menu as every screen lists it: items with a category, by category name (ASCII
// case folded) and then item name.
Result<std::vector<MenuItem>> fetch_menu_items(db::Connection& conn);
Result<std::vector<MenuCategory>> fetch_categories(db::Connection& conn);
