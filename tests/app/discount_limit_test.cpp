#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/message.h"
#include "app/state.h"
#include "app/update.h"
#include "idle_app.h"

namespace {

using M = Message;

constexpr const char* kApproval = "Administrator approval is required above 20.00% discount";

// A saved order of one line on the cart, with its split dialog open over the whole line.
App cart_of(UserRole role, int64_t unit_cents, uint32_t quantity, std::string discount) {
  App app = idle_signed_in(role);
  OrderLine line;
  line.item.name = "Espresso";
  line.item.price_cents = unit_cents;
  line.quantity = quantity;
  app.cart = {line};
  app.active_order_id = 7;
  app.active_order_lines = app.cart;
  app.discount_input = discount;
  app.split_dialog = SplitDialog{};
  app.split_dialog->quantities = {quantity};
  app.split_dialog->discount_text = std::move(discount);
  return app;
}

// The cart's checkout and the split's charge refuse the same discounts. A subtotal of 5e15
// cents times the limit does not fit 64 bits, and must not turn a small discount into a refusal.
TEST(StaffDiscountLimit, TheCartAndTheSplitRefuseAboveTheLimitOnly) {
  struct Case {
    UserRole role;
    int64_t unit_cents;
    uint32_t quantity;
    const char* discount;
    bool refused;
  };
  const Case cases[] = {
      {UserRole::Staff, 250, 4, "2.00", false},
      {UserRole::Staff, 250, 4, "2.01", true},
      {UserRole::Admin, 250, 4, "2.01", false},
      {UserRole::Staff, 0, 4, "2.01", false},
      {UserRole::Staff, 10'000'000, 500'000'000, "1.00", false},
      {UserRole::Staff, 10'000'000, 500'000'000, "100000.00", false},
  };
  for (const Case& c : cases) {
    App cart = cart_of(c.role, c.unit_cents, c.quantity, c.discount);
    (void)update(cart, M::PayPressed{});
    EXPECT_EQ(cart.status == kApproval, c.refused) << c.discount << " " << cart.status;

    App split = cart_of(c.role, c.unit_cents, c.quantity, c.discount);
    (void)update(split, M::SplitChargePressed{});
    ASSERT_TRUE(split.split_dialog);
    EXPECT_EQ(split.split_dialog->error == kApproval, c.refused)
        << c.discount << " " << split.split_dialog->error.value_or("");
  }
}

}  // namespace
