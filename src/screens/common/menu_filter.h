#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MenuItem;

// The menu's search and category chips, shared by the screens that list menu items.

// Each category name that an item carries, once, in UTF-8 byte order: case and accents count.
std::vector<std::string> category_chip_names(const std::vector<MenuItem>& items);

// The search as the filter compares it: Unicode lower case, not trimmed.
struct MenuFilter {
  MenuFilter(std::string_view category_filter, std::string_view search);
  bool shows(const MenuItem& item) const;

 private:
  std::string_view category_;  // kAllCategories passes every category
  std::string lowered_search_;
};
