#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "database/checkout.h"
#include "database/order_changes.h"
#include "database/split_checkout.h"
#include "store/open_orders_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Both operations on connections of their own, let go at the same moment.
template <class A, class B>
auto race(A a, B b) {
  std::latch start{2};
  decltype(a()) ra;
  decltype(b()) rb;
  std::thread ta([&] {
    start.arrive_and_wait();
    ra = a();
  });
  std::thread tb([&] {
    start.arrive_and_wait();
    rb = b();
  });
  ta.join();
  tb.join();
  return std::pair{std::move(ra), std::move(rb)};
}

constexpr int kRounds = 6;

class OpenOrderRacesTest : public OpenOrdersTest {
 protected:
  // Quantities still held by open orders plus those sold: nothing may be lost or sold twice.
  int64_t held_and_sold(int64_t menu_item_id) {
    return value<int64_t>(
        "SELECT (SELECT COALESCE(SUM(quantity),0) FROM order_items oi JOIN orders o ON o.id = "
        "oi.order_id WHERE o.status NOT IN ('paid','cancelled') AND oi.menu_item_id = ?1) + "
        "(SELECT COALESCE(SUM(quantity),0) FROM sale_items WHERE menu_item_id = ?1)",
        {menu_item_id});
  }

  // Every sale's stored subtotal is what its lines add up to.
  void expect_sales_match_their_lines() {
    EXPECT_EQ(texts("SELECT id FROM sales s WHERE subtotal_cents <> (SELECT "
                    "COALESCE(SUM(quantity*unit_price_cents),0) FROM sale_items WHERE sale_id = "
                    "s.id)"),
              Lines{});
  }

  // Two espressos off the order, paid by card.
  SplitCheckoutRequest two_espressos(int64_t order_id) const {
    return {.order_id = order_id,
            .cashier_user_id = staff_,
            .lines = {{.menu_item_id = 1, .quantity = 2, .unit_price_cents = 250, .modifiers = ""}},
            .totals = {.subtotal_cents = 500,
                       .discount_cents = 0,
                       .service_charge_cents = 0,
                       .tax_cents = 0,
                       .tip_cents = 0,
                       .total_cents = 500},
            .payment_method = PaymentMethod::Card};
  }

  void clear_orders() {
    exec("DELETE FROM sale_items");
    exec("DELETE FROM sales");
    exec("DELETE FROM order_items");
    exec("DELETE FROM orders");
  }
};

}  // namespace

TEST_F(OpenOrderRacesTest, MergeAndCheckoutOfTheSameSource) {
  for (int round = 0; round < kRounds; ++round) {
    clear_orders();
    const int64_t source = add_order(1, {{.menu_item_id = 1, .quantity = 2}});
    const int64_t target = add_order(2, {{.menu_item_id = 1, .quantity = 3}});
    CheckoutRequest pay{
        .active_order_id = source,
        .lines = {{.menu_item_id = 1, .quantity = 2, .unit_price_cents = 250, .modifiers = ""}},
        .totals = {.subtotal_cents = 500,
                   .discount_cents = 0,
                   .service_charge_cents = 0,
                   .tax_cents = 0,
                   .tip_cents = 0,
                   .total_cents = 500},
        .cashier_user_id = staff_,
        .table_number = 1,
        .service_type = ServiceType::DineIn,
        .payment_method = PaymentMethod::Cash};
    auto [merged, paid] = race([&] { return merge_orders(path_, source, target, staff_); },
                               [&] { return checkout(path_, pay); });
    ASSERT_NE(merged.has_value(), paid.has_value()) << error_of(merged) << " / " << error_of(paid);
    if (merged) {
      EXPECT_EQ(paid.error(), "Order is no longer available for payment");
      EXPECT_EQ(lines_of(target), Lines{"1x5@250 "});
    } else {
      EXPECT_EQ(merged.error(), "Order #" + std::to_string(source) + " is no longer active");
      EXPECT_EQ(lines_of(target), Lines{"1x3@250 "});
    }
    EXPECT_EQ(held_and_sold(1), 5);
    expect_sales_match_their_lines();
  }
}

TEST_F(OpenOrderRacesTest, VoidAndSplitOfTheSameOrder) {
  for (int round = 0; round < kRounds; ++round) {
    clear_orders();
    const int64_t order = add_order(1, {{.menu_item_id = 1, .quantity = 2}});
    const SplitCheckoutRequest split = two_espressos(order);
    auto [voided, sold] = race([&] { return void_order(path_, "guest left", order, admin_); },
                               [&] { return split_checkout(path_, split); });
    ASSERT_NE(voided.has_value(), sold.has_value()) << error_of(voided) << " / " << error_of(sold);
    if (voided) {
      EXPECT_EQ(sold.error(), "Order is no longer active");
      EXPECT_EQ(order_row(order).front().substr(0, 10), "cancelled|");
      EXPECT_EQ(held_and_sold(1), 0);
    } else {
      EXPECT_EQ(voided.error(), "Order is no longer available to void");
      EXPECT_EQ(order_row(order), Lines{"paid|1|0|0|0|0|0|0|NULL|NULL"});
      EXPECT_EQ(held_and_sold(1), 2);
    }
    expect_sales_match_their_lines();
  }
}

TEST_F(OpenOrderRacesTest, TwoSplitsOfTheSameLine) {
  for (int round = 0; round < kRounds; ++round) {
    clear_orders();
    const int64_t order = add_order(1, {{.menu_item_id = 1, .quantity = 3}});
    const SplitCheckoutRequest split = two_espressos(order);
    auto [first, second] = race([&] { return split_checkout(path_, split); },
                                [&] { return split_checkout(path_, split); });
    ASSERT_NE(first.has_value(), second.has_value())
        << error_of(first) << " / " << error_of(second);
    EXPECT_EQ(first ? second.error() : first.error(),
              "Cannot split more than the remaining quantity");
    EXPECT_EQ(lines_of(order), Lines{"1x1@250 "});
    EXPECT_EQ(held_and_sold(1), 3);
    EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales"), 1);
    expect_sales_match_their_lines();
  }
}
