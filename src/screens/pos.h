#pragma once

#include <string_view>
#include <vector>

#include "app/state.h"
#include "screens/common/widgets.h"

// The cashier's screen: service type and table, the menu, the order column. The strip of
// active orders and the order dialogs have their places here and come with their own views.
View pos_view(const App& app);

// The tiles of the items that pass the category filter and the lower-cased search text, in
// menu order.
std::vector<View> menu_grid(const std::vector<MenuItem>& items, std::string_view search_lower,
                            std::string_view category_filter, bool busy, Language language);

// Category names of the items, without duplicates, in byte order.
std::vector<std::string> menu_categories(const std::vector<MenuItem>& items);
