#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "database/checkout.h"
#include "database/order_record.h"
#include "database/split_checkout.h"
#include "store/open_orders_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Not what the lines add up to: the split part's totals are stored as given.
OrderTotals split_totals(int64_t subtotal) {
  return {.subtotal_cents = subtotal,
          .discount_cents = 0,
          .service_charge_cents = 7,
          .tax_cents = 8,
          .tip_cents = 9,
          .total_cents = subtotal + 24};
}

class SplitCheckoutTest : public OpenOrdersTest {
 protected:
  void SetUp() override {
    OpenOrdersTest::SetUp();
    exec("UPDATE financial_settings SET tax_rate_bps = 1000 WHERE id = 1");
    // Three espressos with oat milk and a croissant on table 3, with a discount and a tip.
    order_ = add_order(
        3,
        {{.menu_item_id = 1, .quantity = 3, .unit_price_cents = 250, .modifiers = "oat milk"},
         {.menu_item_id = 3, .quantity = 1, .unit_price_cents = 320}},
        "billing", 100, 50);
  }

  // A split asked for by a cashier whose cart shows the order as it is stored now.
  SplitCheckoutRequest request(std::vector<SaleItem> lines, int64_t subtotal) {
    return {.order_id = order_,
            .cashier_user_id = staff_,
            .lines = std::move(lines),
            .cart_lines = cart_as_stored(),
            .totals = split_totals(subtotal),
            .payment_method = PaymentMethod::Card};
  }

  std::vector<SaleItem> cart_as_stored() {
    auto c = open();
    auto lines = fetch_stored_lines(c, order_);
    EXPECT_TRUE(lines) << lines.error();
    return lines.value_or(std::vector<SaleItem>{});
  }

  std::vector<std::string> sale_lines(int64_t sale_id) {
    return texts(
        "SELECT menu_item_id || 'x' || quantity || '@' || unit_price_cents || ' ' || modifiers "
        "FROM sale_items WHERE sale_id = ? ORDER BY rowid",
        {sale_id});
  }

  int64_t order_ = 0;
};

}  // namespace

TEST_F(TempDbTest, SplitWithNothingChosenIsRefusedBeforeOpeningTheFile) {
  SplitCheckoutRequest nothing;
  nothing.order_id = 1;
  EXPECT_EQ(error_of(split_checkout(path_, nothing)), "Select at least one item to split off");
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SplitCheckoutTest, PartOfALineIsSoldAndTheRestRecomputedWithoutDiscountOrTip) {
  auto r = split_checkout(path_, request({sale_item(1, 1, 250, "oat milk")}, 250));
  ASSERT_TRUE(r) << r.error();
  const int64_t sale = r->first;
  const std::string who = std::to_string(staff_);
  const std::string ids = who + "|" + std::to_string(order_);
  EXPECT_EQ(sale_row(sale), Lines{"274|250|0|7|8|9|Dine in|3|" + ids + "|NULL|card"});
  EXPECT_EQ(sale_lines(sale), Lines{"1x1@250 oat milk"});
  EXPECT_EQ(lines_of(order_), (Lines{"1x2@250 oat milk", "3x1@320 "}));
  // 820 with 10 % added tax; the order's discount of 100 and tip of 50 are dropped.
  EXPECT_EQ(order_row(order_), Lines{"billing|3|820|0|0|82|0|902|NULL|NULL"});
  EXPECT_EQ(audit_rows(), Lines{who + "|split_checkout|order|" + std::to_string(order_) +
                                "|Split sale #" + std::to_string(sale) + " for 2.74"});
  ASSERT_EQ(r->second.size(), 1u);
  EXPECT_EQ(r->second.front().totals.total_cents, 902);
}

TEST_F(SplitCheckoutTest, AWholeLineLeavesTheOrderAndTheSaleBelongsToTheOpenShift) {
  exec("INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (?, 0)", {staff_});
  const int64_t shift = value<int64_t>("SELECT id FROM shifts");
  auto r = split_checkout(path_, request({sale_item(3, 1, 320)}, 320));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(lines_of(order_), Lines{"1x3@250 oat milk"});
  EXPECT_EQ(order_row(order_), Lines{"billing|3|750|0|0|75|0|825|NULL|NULL"});
  EXPECT_EQ(value<int64_t>("SELECT shift_id FROM sales WHERE id = ?", {r->first}), shift);
}

TEST_F(SplitCheckoutTest, SplittingEverythingClosesTheOrderAsPaid) {
  auto r = split_checkout(path_,
                          request({sale_item(3, 1, 320), sale_item(1, 3, 250, "oat milk")}, 1070));
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->second.empty());
  EXPECT_EQ(lines_of(order_), Lines{});
  EXPECT_EQ(order_row(order_), Lines{"paid|3|0|0|0|0|0|0|NULL|NULL"});
  EXPECT_EQ(sale_lines(r->first), (Lines{"3x1@320 ", "1x3@250 oat milk"}));
  EXPECT_EQ(add_order(3, {}), order_ + 1);  // the table is free again
}

TEST_F(SplitCheckoutTest, RefusalsChangeNothing) {
  const int64_t voided = add_order(5, {{.menu_item_id = 1}}, "cancelled");
  exec("UPDATE menu_items SET status = 'inactive' WHERE id = 4");
  exec(
      "INSERT INTO order_items (order_id, menu_item_id, quantity, unit_price_cents) VALUES (?, 4, "
      "1, 450)",
      {order_});
  const Lines before = whole_file();
  struct Case {
    SplitCheckoutRequest req;
    std::string text;
  };
  auto other_order = request({sale_item(1, 1, 250)}, 250);
  other_order.order_id = voided;
  auto big_discount = request({sale_item(1, 1, 250)}, 250);
  big_discount.totals.discount_cents = 100;
  auto huge_tip = request({sale_item(1, 1, 250)}, 250);
  huge_tip.totals.tip_cents = huge_tip.totals.total_cents = INT64_MAX;
  const std::vector<Case> cases{
      {request({sale_item(1, 4, 250)}, 1000), "Cannot split more than the remaining quantity"},
      {request({sale_item(1, 0, 250)}, 0), "Cannot split more than the remaining quantity"},
      {request({sale_item(1, -1, 250)}, 0), "Cannot split more than the remaining quantity"},
      {request({sale_item(3, 1, 320), sale_item(1, 4, 250)}, 1320),
       "Cannot split more than the remaining quantity"},
      {request({sale_item(5, 1, 600)}, 600), "Item is no longer part of this order"},
      {request({sale_item(4, 1, 450)}, 450), "menu item 4 is inactive"},
      {other_order, "Order is no longer active"},
      {big_discount, "Administrator approval is required for this discount"},
      {huge_tip, "Order totals are out of range"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(split_checkout(path_, c.req)), c.text);
    EXPECT_EQ(whole_file(), before) << c.text;
  }
}

// A cashier whose screen still shows an order another register has just paid splits it: the
// food was sold once, so nothing is sold again and the paid order keeps its lines.
TEST_F(SplitCheckoutTest, AnOrderAlreadyPaidIsNotSplit) {
  const std::vector<SaleItem> cart = cart_as_stored();
  const OrderTotals whole = split_totals(1070);
  ASSERT_TRUE(checkout(path_, {.active_order_id = order_,
                               .lines = cart,
                               .totals = whole,
                               .cashier_user_id = staff_,
                               .table_number = 3,
                               .service_type = ServiceType::DineIn,
                               .payment_method = PaymentMethod::Cash}));
  ASSERT_EQ(value<std::string>("SELECT status FROM orders WHERE id = ?", {order_}), "paid");
  const Lines before = whole_file();

  // The paid order keeps its lines, so the cart still matches them: only its status refuses.
  SplitCheckoutRequest req = request({sale_item(3, 1, 320)}, 320);
  req.cart_lines = cart;
  EXPECT_EQ(error_of(split_checkout(path_, req)), "Order is no longer active");
  EXPECT_EQ(whole_file(), before);
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales WHERE order_id = ?", {order_}), 1);
}

// The cashier's cart is not the order as stored: whatever the difference, nothing is sold and
// the order keeps every line, so nothing rung up is left unpaid on a closed order.
TEST_F(SplitCheckoutTest, ACartThatIsNotTheStoredOrderIsRefused) {
  const Lines before = whole_file();
  const std::string refused =
      "Hold or send the order to save its changes before splitting the bill";
  struct Case {
    const char* name;
    std::vector<SaleItem> cart;
  };
  const std::vector<Case> cases{
      {"quantity raised", {sale_item(1, 3, 250, "oat milk"), sale_item(3, 3, 320)}},
      {"line added",
       {sale_item(1, 3, 250, "oat milk"), sale_item(3, 1, 320), sale_item(5, 1, 600)}},
      {"modifier changed", {sale_item(1, 3, 250, "soy milk"), sale_item(3, 1, 320)}},
      {"line removed", {sale_item(3, 1, 320)}},
      {"unit price changed", {sale_item(1, 3, 260, "oat milk"), sale_item(3, 1, 320)}},
      {"no cart", {}},
  };
  for (const Case& c : cases) {
    SplitCheckoutRequest req = request({sale_item(3, 1, 320)}, 320);
    req.cart_lines = c.cart;
    EXPECT_EQ(error_of(split_checkout(path_, req)), refused) << c.name;
    EXPECT_EQ(whole_file(), before) << c.name;
  }
  // The same lines in another order are the same cart.
  SplitCheckoutRequest req = request({sale_item(3, 1, 320)}, 320);
  std::ranges::reverse(req.cart_lines);
  ASSERT_TRUE(split_checkout(path_, req));
  EXPECT_EQ(lines_of(order_), Lines{"1x3@250 oat milk"});
}

// A line given away at no price was rung up and is in no sale: the order stays open with it.
TEST_F(SplitCheckoutTest, ALineLeftAtNoPriceKeepsTheOrderOpen) {
  exec(
      "INSERT INTO order_items (order_id, menu_item_id, quantity, unit_price_cents) VALUES (?, 2, "
      "1, 0)",
      {order_});
  auto r = split_checkout(path_,
                          request({sale_item(3, 1, 320), sale_item(1, 3, 250, "oat milk")}, 1070));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(lines_of(order_), Lines{"2x1@0 "});
  EXPECT_EQ(order_row(order_), Lines{"billing|3|0|0|0|0|0|0|NULL|NULL"});
  EXPECT_EQ(ids_of(r->second), std::vector<int64_t>{order_});
}
