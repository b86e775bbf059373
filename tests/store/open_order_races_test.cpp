/*
 * Races two database operations on one open order and checks that exactly one wins, the loser says
 * why, and no quantity is lost or sold twice. race releases two threads through a latch so both
 * calls start together, then returns both results. OpenOrderRacesTest, on OpenOrdersTest, repeats
 * each race kRounds times through in_rounds. Each round clears every order and sale row first, and
 * afterwards checks each sale's subtotal against its lines.
 */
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
  // With a count of two, each thread blocks until both have arrived, which narrows the gap between
  // the two calls as far as the threads allow.
  std::latch start{2};
  // The results are default-constructed here and assigned inside the threads, so both result types
  // must allow that; the joins come before the moves, so both results are complete when read.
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

template <class A, class B>
::testing::AssertionResult exactly_one_succeeded(const A& a, const B& b) {
  // Success only when one call holds a value and the other does not; otherwise both errors are
  // printed.
  if (a.has_value() != b.has_value()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error_of(a) << " / " << error_of(b);
}

class OpenOrderRacesTest : public OpenOrdersTest {
 protected:
  // Quantities still held by open orders plus those sold: nothing may be lost or sold twice.
  int64_t held_and_sold(int64_t menu_item_id) {
    // ?1 is bound once and used in both subqueries: quantities on orders neither paid nor
    // cancelled plus quantities on sale lines.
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

  // Two espressos at 250: what every payment here takes.
  static std::vector<SaleItem> two_espressos() {
    return {{.menu_item_id = 1, .quantity = 2, .unit_price_cents = 250, .modifiers = ""}};
  }
  static constexpr OrderTotals kTwoEspressosTotals{.subtotal_cents = 500, .total_cents = 500};

  // Two espressos off an order of that many espressos, paid by card.
  SplitCheckoutRequest split_two_espressos(int64_t order_id, int64_t held) const {
    return {.order_id = order_id,
            .cashier_user_id = staff_,
            .lines = two_espressos(),
            .cart_lines =
                {{.menu_item_id = 1, .quantity = held, .unit_price_cents = 250, .modifiers = ""}},
            .totals = kTwoEspressosTotals,
            .payment_method = PaymentMethod::Card};
  }

  // A lost or doubled update shows only now and then, so each race runs again on fresh orders;
  // after every round each sale still matches its lines.
  template <class Round>
  void in_rounds(Round round) {
    // The loop stops at the first fatal failure, so one broken round is not followed by rounds on
    // a state it left behind.
    for (int i = 0; i < kRounds && !HasFatalFailure(); ++i) {
      SCOPED_TRACE(i);
      clear_orders();
      round();
      if (!HasFatalFailure()) expect_sales_match_their_lines();
    }
  }

  void clear_orders() {
    // Lines are deleted before the rows they reference, so no line is left pointing at a removed
    // sale or order.
    exec("DELETE FROM sale_items");
    exec("DELETE FROM sales");
    exec("DELETE FROM order_items");
    exec("DELETE FROM orders");
  }
};

}  // namespace

TEST_F(OpenOrderRacesTest, MergeAndCheckoutOfTheSameSource) {
  in_rounds([&] {
    // Two espressos on table 1 and three on table 2, so whichever call wins, five stay held or
    // sold.
    const int64_t source = add_order(1, {{.menu_item_id = 1, .quantity = 2}});
    const int64_t target = add_order(2, {{.menu_item_id = 1, .quantity = 3}});
    CheckoutRequest pay{.active_order_id = source,
                        .lines = two_espressos(),
                        .totals = kTwoEspressosTotals,
                        .cashier_user_id = staff_,
                        .table_number = 1,
                        .service_type = ServiceType::DineIn,
                        .payment_method = PaymentMethod::Cash};
    auto [merged, paid] = race([&] { return merge_orders(path_, source, target, staff_); },
                               [&] { return checkout(path_, pay); });
    ASSERT_TRUE(exactly_one_succeeded(merged, paid));
    // A merge that wins moves the source's two onto the target, giving 1x5@250; a checkout that
    // wins sells those two, and the target keeps its three.
    if (merged) {
      EXPECT_EQ(paid.error(), "Order is no longer available for payment");
      EXPECT_EQ(lines_of(target), Lines{"1x5@250 "});
    } else {
      EXPECT_EQ(merged.error(), "Order #" + std::to_string(source) + " is no longer active");
      EXPECT_EQ(lines_of(target), Lines{"1x3@250 "});
    }
    EXPECT_EQ(held_and_sold(1), 5);
  });
}

TEST_F(OpenOrderRacesTest, VoidAndSplitOfTheSameOrder) {
  in_rounds([&] {
    const int64_t order = add_order(1, {{.menu_item_id = 1, .quantity = 2}});
    const SplitCheckoutRequest split = split_two_espressos(order, 2);
    auto [voided, sold] = race([&] { return void_order(path_, "guest left", order, admin_); },
                               [&] { return split_checkout(path_, split); });
    ASSERT_TRUE(exactly_one_succeeded(voided, sold));
    // A void that wins cancels the order, so nothing is held or sold; a split that wins sells both
    // espressos and leaves the order paid.
    if (voided) {
      EXPECT_EQ(sold.error(), "Order is no longer active");
      EXPECT_EQ(order_row(order).front().substr(0, 10), "cancelled|");
      EXPECT_EQ(held_and_sold(1), 0);
    } else {
      EXPECT_EQ(voided.error(), "Order is no longer available to void");
      EXPECT_EQ(order_row(order), Lines{"paid|1|0|0|0|0|0|0|NULL|NULL"});
      EXPECT_EQ(held_and_sold(1), 2);
    }
  });
}

TEST_F(OpenOrderRacesTest, TwoSplitsOfTheSameLine) {
  in_rounds([&] {
    const int64_t order = add_order(1, {{.menu_item_id = 1, .quantity = 3}});
    // Both splits ask for two of the same three espressos, each built on the cart as it stood
    // before either ran.
    const SplitCheckoutRequest split = split_two_espressos(order, 3);
    auto [first, second] = race([&] { return split_checkout(path_, split); },
                                [&] { return split_checkout(path_, split); });
    ASSERT_TRUE(exactly_one_succeeded(first, second));
    // The second was asked for on the order as it was before the first.
    EXPECT_EQ(first ? second.error() : first.error(),
              "Hold or send the order to save its changes before splitting the bill");
    // One split took two of three, leaving a single espresso on the order; held plus sold stays 3
    // and only one sale exists.
    EXPECT_EQ(lines_of(order), Lines{"1x1@250 "});
    EXPECT_EQ(held_and_sold(1), 3);
    EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales"), 1);
  });
}
