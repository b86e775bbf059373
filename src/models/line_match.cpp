#include "models/line_match.h"

#include <algorithm>
#include <tuple>

#include "models/sales.h"

namespace {

auto line_key(const SaleItem& l) {
  return std::tie(l.menu_item_id, l.quantity, l.unit_price_cents, l.modifiers);
}

}  // namespace

bool same_lines(std::vector<SaleItem> a, std::vector<SaleItem> b) {
  if (a.size() != b.size()) return false;
  const auto by_key = [](const SaleItem& x, const SaleItem& y) {
    return line_key(x) < line_key(y);
  };
  std::ranges::sort(a, by_key);
  std::ranges::sort(b, by_key);
  return a == b;
}
