#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/cart.h"
#include "app/state.h"

namespace {

OrderLine line(int64_t item_id, uint32_t quantity, int64_t unit_cents, std::string modifiers) {
  OrderLine l;
  l.item.id = item_id;
  l.item.price_cents = unit_cents;
  l.modifiers = std::move(modifiers);
  l.quantity = quantity;
  return l;
}

// The cart holds the stored order of two espressos that differ only in their milk, and a
// croissant; a change is unsaved whatever order the lines come in.
TEST(CartDiffersFromTheStoredOrder, WhenAnyLineDiffersNotWhenTheyAreOnlyReordered) {
  const OrderLine oat = line(1, 1, 250, "oat milk");
  const OrderLine soy = line(1, 1, 250, "soy milk");
  const OrderLine croissant = line(3, 2, 320, "");
  const std::vector<OrderLine> stored{oat, soy, croissant};
  struct Case {
    const char* name;
    std::vector<OrderLine> cart;
    bool unsaved;
  };
  const std::vector<Case> cases{
      {"as stored", {oat, soy, croissant}, false},
      {"reordered", {croissant, soy, oat}, false},
      {"the two espressos swapped", {soy, oat, croissant}, false},
      {"one milk changed", {oat, line(1, 1, 250, "rice milk"), croissant}, true},
      {"both espressos alike", {oat, oat, croissant}, true},
      {"quantity raised", {oat, soy, line(3, 3, 320, "")}, true},
      {"unit price changed", {oat, line(1, 1, 260, "soy milk"), croissant}, true},
      {"line added", {oat, soy, croissant, line(5, 1, 600, "")}, true},
      {"line removed", {soy, croissant}, true},
  };
  for (const Case& c : cases) {
    App app;
    app.active_order_id = 7;
    app.active_order_lines = stored;
    app.cart = c.cart;
    EXPECT_EQ(cart_has_unsaved_changes(app), c.unsaved) << c.name;
    // A draft was never stored: nothing in it is unsaved against an order.
    app.active_order_id.reset();
    EXPECT_FALSE(cart_has_unsaved_changes(app)) << c.name;
  }
}

}  // namespace
