#pragma once

#include <vector>

struct SaleItem;

// Whether two lists hold the same lines (menu item, quantity, unit price and modifiers), in
// whatever order: the store gives an order's lines back in its own order, not the cart's.
bool same_lines(std::vector<SaleItem> a, std::vector<SaleItem> b);
