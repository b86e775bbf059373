#include "screens/common/menu_filter.h"

#include <algorithm>

#include "app/state.h"
#include "models/menu.h"
#include "util/text.h"

std::vector<std::string> category_chip_names(const std::vector<MenuItem>& items) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const MenuItem& item : items) names.push_back(item.category);
  // std::string compares as unsigned bytes, so this is UTF-8 byte order.
  std::ranges::sort(names);
  auto [first, last] = std::ranges::unique(names);
  names.erase(first, last);
  return names;
}

MenuFilter::MenuFilter(std::string_view category_filter, std::string_view search)
    : category_(category_filter), lowered_search_(to_lower_unicode(search)) {}

bool MenuFilter::shows(const MenuItem& item) const {
  if (category_ != kAllCategories && item.category != category_) return false;
  if (lowered_search_.empty()) return true;
  return to_lower_unicode(item.name).find(lowered_search_) != std::string::npos;
}
