/*
 * Exercises checkout against the scratch database that SalesTest provides. Each test builds a
 * request with cart, sometimes holds an order first with hold, pays through checkout and reads
 * rows back with SQL to compare them with what was sent. All helpers share the fixture's path_ and
 * staff_ user. Stored lines are compared as "item x quantity @ price modifiers" strings in
 * insertion order. Refused checkouts are checked by comparing the whole file before and after, so
 * any partial write would show up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/checkout.h"
#include "database/open_orders.h"
#include "store/sales_fixture.h"

namespace {

// Deliberately not what the lines add up to: the store keeps what it is given.
OrderTotals totals(int64_t subtotal, int64_t discount = 0) {
  // Service, tax and tip are fixed at 11, 22 and 33, and total_cents is subtotal minus discount
  // plus 1000; for example totals(1100, 221) gives total_cents 1879.
  return {.subtotal_cents = subtotal,
          .discount_cents = discount,
          .service_charge_cents = 11,
          .tax_cents = 22,
          .tip_cents = 33,
          .total_cents = subtotal - discount + 1000};
}

class CheckoutTest : public SalesTest {
 protected:
  // A dine-in card sale with item 5 once at 600 and item 1 twice at 250 with "oat milk". With no
  // active_order_id set it is paid as a new sale; tests change fields on the returned copy.
  CheckoutRequest cart(std::optional<TableNumber> table,
                       ServiceType service = ServiceType::DineIn) {
    return {.active_order_id = std::nullopt,
            .lines = {sale_item(5, 1, 600), sale_item(1, 2, 250, "oat milk")},
            .totals = totals(1100),
            .cashier_user_id = staff_,
            .table_number = table,
            .service_type = service,
            .payment_method = PaymentMethod::Card};
  }

  // A held order as the point-of-sale screen stores it, with the given lines.
  int64_t hold(std::optional<TableNumber> table, const std::vector<SaleItem>& lines,
               ServiceType service = ServiceType::DineIn) {
    // totals(1) differs from the cart's totals(1100), so a held order's stored totals cannot be
    // mistaken for the ones checkout writes.
    OrderDraft d{.order_id = std::nullopt,
                 .status = OrderStatus::SentToKitchen,
                 .service_type = service,
                 .table_number = table,
                 .cashier_user_id = staff_,
                 .lines = {},
                 .totals = totals(1)};
    // Only id, unit price, quantity and modifiers carry over from each SaleItem; every line gets
    // the same fixed name, and quantity is cast to uint32_t.
    for (const auto& s : lines) {
      OrderLine l;
      l.item.id = s.menu_item_id;
      l.item.name = "item";
      l.item.price_cents = s.unit_price_cents;
      l.quantity = static_cast<uint32_t>(s.quantity);
      l.modifiers = s.modifiers;
      d.lines.push_back(l);
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value. A failed save returns id 0, so the test goes on and fails at its later checks.
    auto r = save_order(path_, d);
    EXPECT_TRUE(r) << r.error();
    return r ? r->id : 0;
  }

  int64_t pay(const CheckoutRequest& req) {
    // Same pattern as hold: on failure the error is reported and 0 is returned for the caller's
    // comparisons to catch.
    auto r = checkout(path_, req);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : 0;
  }

  // Builds one string per line ordered by rowid, which is insertion order. The table and owner
  // column are pasted into the SQL, and only the id is bound. Empty modifiers leave a trailing
  // space, as in "5x1@600 ".
  std::vector<std::string> lines_of(const std::string& table, const std::string& owner,
                                    int64_t id) {
    return texts(
        "SELECT menu_item_id || 'x' || quantity || '@' || unit_price_cents || ' ' || "
        "modifiers FROM " +
            table + " WHERE " + owner + " = ? ORDER BY rowid",
        {id});
  }
};

}  // namespace

TEST_F(CheckoutTest, NewSaleStoresItsOrderSaleAndLinesAsGiven) {
  auto req = cart(4);
  // A total far above what 32 bits can hold, with fields that do not add up, checks that every
  // value is stored exactly as sent.
  req.totals = {.subtotal_cents = 1,
                .discount_cents = 0,
                .service_charge_cents = 3,
                .tax_cents = 4,
                .tip_cents = 5,
                .total_cents = 987654321012};
  const int64_t sale = pay(req);
  // A new sale creates its own order, so that order's id is read from the sale.
  const int64_t order = value<int64_t>("SELECT order_id FROM sales WHERE id = ?", {sale});

  const std::string who = std::to_string(staff_);
  const std::string ids = who + "|" + std::to_string(order);
  EXPECT_EQ(sale_row(sale),
            std::vector<std::string>{"987654321012|1|0|3|4|5|Dine in|4|" + ids + "|NULL|card"});
  EXPECT_EQ(joined_row(
                "orders",
                {"status", "service_type", "table_number", "cashier_user_id", "subtotal_cents",
                 "discount_cents", "service_charge_cents", "tax_cents", "tip_cents", "total_cents"},
                order),
            std::vector<std::string>{"paid|Dine in|4|" + who + "|1|0|3|4|5|987654321012"});
  // Both the order's lines and the sale's lines must match the cart in cart order, including the
  // empty modifiers of the first line.
  const std::vector<std::string> in_cart_order{"5x1@600 ", "1x2@250 oat milk"};
  EXPECT_EQ(lines_of("order_items", "order_id", order), in_cart_order);
  EXPECT_EQ(lines_of("sale_items", "sale_id", sale), in_cart_order);
  EXPECT_EQ(value<int64_t>("SELECT created_at IS NOT NULL FROM sales"), 1);
  // A plain checkout adds nothing to audit_log.
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM audit_log"), 0);
  EXPECT_TRUE(checkout(path_, cart(4)));  // a paid order leaves its table free
}

TEST_F(CheckoutTest, SaleBelongsToTheCashiersOpenShiftOnly) {
  const int64_t other = add_user("Kim", "kim");
  // A closed shift of the cashier's own and an open shift of another user must both be ignored, so
  // the first sale gets no shift.
  exec(
      "INSERT INTO shifts (cashier_user_id, opening_float_cents, closed_at) VALUES (?, 0, "
      "'2026-01-01 00:00:00')",
      {staff_});
  exec("INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (?, 0)", {other});
  const int64_t without = pay(cart(std::nullopt, ServiceType::Takeaway));
  EXPECT_EQ(value<int64_t>("SELECT shift_id IS NULL FROM sales WHERE id = ?", {without}), 1);

  // Once the cashier has an open shift, the next sale is attached to it; MAX(id) is that newest
  // shift.
  exec("INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (?, 500)", {staff_});
  const int64_t open_shift = value<int64_t>("SELECT MAX(id) FROM shifts");
  const int64_t within = pay(cart(std::nullopt, ServiceType::Takeaway));
  EXPECT_EQ(value<int64_t>("SELECT shift_id FROM sales WHERE id = ?", {within}), open_shift);
}

TEST_F(CheckoutTest, HeldOrderIsPaidOnItsOwnReservedTableWithTheCartsLines) {
  // Holds three lines on table 3, then marks table 3 reserved. Paying must still succeed, because
  // the table is the held order's own.
  const int64_t held = hold(3, {sale_item(5, 1, 600), sale_item(1, 2, 250), sale_item(7, 1, 850)});
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number = 3");
  // Backdating updated_at lets the status query below detect that checkout rewrote the order row.
  exec("UPDATE orders SET updated_at = '2000-01-01 00:00:00'");

  auto req = cart(3);
  req.active_order_id = held;
  req.cashier_user_id = admin_;
  // The cart replaces the held lines: item 5 is dropped, item 7 is kept and item 1 goes to
  // quantity 3 with "hot". The order's cashier becomes admin_.
  req.lines = {sale_item(7, 1, 850), sale_item(1, 3, 250, "hot")};
  req.payment_method = PaymentMethod::BankTransfer;
  const int64_t sale = pay(req);

  EXPECT_EQ(value<int64_t>("SELECT order_id FROM sales WHERE id = ?", {sale}), held);
  EXPECT_EQ(value<std::string>("SELECT payment_method FROM sales"), "bank_transfer");
  EXPECT_EQ(texts("SELECT status || '|' || cashier_user_id || '|' || (updated_at <> "
                  "'2000-01-01 00:00:00') FROM orders"),
            std::vector<std::string>{"paid|" + std::to_string(admin_) + "|1"});
  const std::vector<std::string> paid_lines{"7x1@850 ", "1x3@250 hot"};
  EXPECT_EQ(lines_of("order_items", "order_id", held), paid_lines);
  EXPECT_EQ(lines_of("sale_items", "sale_id", sale), paid_lines);
}

TEST_F(CheckoutTest, TakeawayAndDeliveryStoreNoTableAndSkipTheTableCheck) {
  // Table 2 held and table 3 reserved would refuse a dine-in sale on them; takeaway and delivery
  // carry no table, so no table is checked and both table columns are stored as NULL.
  hold(2, {sale_item(5, 1, 600)});
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number = 3");
  for (ServiceType service : {ServiceType::Takeaway, ServiceType::Delivery}) {
    SCOPED_TRACE(std::string(stored_text(service)));
    const int64_t sale = pay(cart(std::nullopt, service));
    EXPECT_EQ(texts("SELECT s.service_type || '|' || quote(s.table_number) || '|' || "
                    "quote(o.table_number) FROM sales s JOIN orders o ON o.id = s.order_id "
                    "WHERE s.id = ?",
                    {sale}),
              std::vector<std::string>{std::string(stored_text(service)) + "|NULL|NULL"});
  }
  // A held takeaway order paid through its id also stores no table on the sale.
  auto held_takeaway = cart(std::nullopt, ServiceType::Takeaway);
  held_takeaway.active_order_id = hold(std::nullopt, {sale_item(9, 4, 350)}, ServiceType::Takeaway);
  const int64_t sale = pay(held_takeaway);
  EXPECT_EQ(value<int64_t>("SELECT table_number IS NULL FROM sales WHERE id = ?", {sale}), 1);
}

TEST_F(CheckoutTest, RefusedCheckoutsStoreNothing) {
  // Setup for the cases: table 3 reserved, item 10 inactive, an order held on table 2, a cancelled
  // order on table 5 and an order on table 6 paid just below.
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number = 3");
  exec("UPDATE menu_items SET status = 'inactive' WHERE id = 10");
  const int64_t on_two = hold(2, {sale_item(5, 1, 600), sale_item(1, 2, 250)});
  const int64_t voided =
      hold(5, {sale_item(8, 1, 550), sale_item(9, 1, 350), sale_item(11, 2, 300)});
  exec("UPDATE orders SET status = 'cancelled', cancellation_reason = 'spilt' WHERE id = ?",
       {voided});
  const int64_t paid = hold(6, {sale_item(6, 1, 750)});
  ASSERT_TRUE(checkout(path_, [&] {
    auto r = cart(6);
    r.active_order_id = paid;
    return r;
  }()));

  struct Case {
    const char* what;
    CheckoutRequest req;
    std::string error;
  };
  std::vector<Case> cases;
  // Each case starts from a dine-in cart on table 1 and applies one change, so the expected error
  // comes from that change.
  auto add = [&](const char* what, auto change, std::string error) {
    CheckoutRequest req = cart(1);
    change(req);
    cases.push_back({what, std::move(req), std::move(error)});
  };
  const std::string kApproval = "Administrator approval is required for this discount";
  const std::string kDuplicateLine =
      "error returned from database: (code: 1555) UNIQUE constraint failed: "
      "order_items.order_id, order_items.menu_item_id";
  const std::string kGone = "Order is no longer available for payment";
  add(
      "staff discount", [](CheckoutRequest& r) { r.totals = totals(1100, 221); }, kApproval);
  add(
      "former admin's discount",
      [&](CheckoutRequest& r) {
        r.totals = totals(1100, 221);
        r.cashier_user_id = former_admin_;
      },
      kApproval);
  // Table 9 does not exist, yet the approval error is expected, so the discount check runs before
  // the table checks.
  add(
      "discount before table",
      [](CheckoutRequest& r) {
        r.totals = totals(1100, 221);
        r.table_number = 9;
      },
      kApproval);
  add(
      "dine in without table", [](CheckoutRequest& r) { r.table_number.reset(); },
      "Select a table for dine-in service");
  add(
      "missing table", [](CheckoutRequest& r) { r.table_number = 9; }, "Table 9 does not exist");
  add(
      "table held by another order", [](CheckoutRequest& r) { r.table_number = 2; },
      "Table 2 is already occupied");
  add(
      "reserved table", [](CheckoutRequest& r) { r.table_number = 3; }, "Table 3 is reserved");
  add(
      "item deactivated meanwhile",
      [](CheckoutRequest& r) { r.lines.push_back(sale_item(10, 1, 450)); },
      "menu item 10 is inactive");
  // An id with no menu item gets the same "inactive" message; it is put first among the lines.
  add(
      "item gone", [](CheckoutRequest& r) { r.lines.insert(r.lines.begin(), sale_item(99, 1, 1)); },
      "menu item 99 is inactive");
  // A held id whose order is cancelled, already paid or absent all give the same refusal.
  add(
      "order voided after it was loaded",
      [&](CheckoutRequest& r) {
        r.active_order_id = voided;
        r.table_number = 5;
      },
      kGone);
  add(
      "order paid meanwhile",
      [&](CheckoutRequest& r) {
        r.active_order_id = paid;
        r.table_number = 6;
      },
      kGone);
  add(
      "order removed meanwhile", [](CheckoutRequest& r) { r.active_order_id = 999; }, kGone);
  // Two lines with menu item 5 in one sale break the uniqueness of order_items on order and item;
  // the database's message is passed through unchanged.
  add(
      "two lines of one item", [](CheckoutRequest& r) { r.lines.push_back(sale_item(5, 3, 600)); },
      kDuplicateLine);
  add(
      "a tip the reports could not add up",
      [](CheckoutRequest& r) {
        // Total and tip at INT64_MAX are refused with a range error instead of being stored.
        r.totals.tip_cents = INT64_MAX;
        r.totals.total_cents = INT64_MAX;
      },
      "Order totals are out of range");
  // The held order's row and lines were already rewritten when its line insert fails.
  add(
      "held order with two lines of one item",
      [&](CheckoutRequest& r) {
        r.active_order_id = on_two;
        r.table_number = 2;
        r.lines.push_back(sale_item(1, 1, 250));
      },
      kDuplicateLine);
  // The CHECK and FOREIGN KEY messages also come from the database as they are.
  add(
      "zero quantity", [](CheckoutRequest& r) { r.lines[1].quantity = 0; },
      "error returned from database: (code: 275) CHECK constraint failed: quantity > 0");
  add(
      "unknown cashier", [](CheckoutRequest& r) { r.cashier_user_id = 999; },
      "error returned from database: (code: 787) FOREIGN KEY constraint failed");

  // All cases run against this same snapshot; each one must leave the file byte-for-byte as it
  // was.
  const auto before = whole_file();
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(checkout(path_, c.req)), c.error) << c.what;
    EXPECT_EQ(whole_file(), before) << c.what;
  }
}

TEST_F(CheckoutTest, FailureAtTheLastStatementLeavesTheHeldOrderAsItWas) {
  const int64_t held = hold(1, {sale_item(5, 1, 600), sale_item(1, 2, 250), sale_item(7, 1, 850)});
  // The trigger fails the sale-line insert, after the held order's row and lines would already
  // have been rewritten, so the unchanged file shows those writes were undone too.
  exec(
      "CREATE TRIGGER refuse_sale_lines BEFORE INSERT ON sale_items BEGIN SELECT "
      "RAISE(ABORT, 'sale lines refused'); END");
  auto req = cart(1);
  req.active_order_id = held;
  const auto before = whole_file();
  EXPECT_EQ(error_of(checkout(path_, req)),
            "error returned from database: (code: 1811) sale lines refused");
  EXPECT_EQ(whole_file(), before);
}
