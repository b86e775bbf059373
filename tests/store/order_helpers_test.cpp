/*
 * Tests shared order helpers on their own: audit writes, the administrator check, fetch_order, the
 * table availability check, discount authorization and the totals range check. OrderHelpersTest
 * inserts bare order rows with check constraints switched off, so invalid statuses and service
 * types can be planted for fetch_order to reject. The helpers take an open connection, which lets
 * a test run one inside a transaction and watch its failure undo earlier writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "database/access/transaction.h"
#include "database/audit_log.h"
#include "database/order_record.h"
#include "database/shared_checks.h"
#include "models/order_totals.h"
#include "store/sql_dump.h"
#include "store/store_fixture.h"

namespace {

class OrderHelpersTest : public StoreWithAccountsTest {
 protected:
  int64_t add_order(const std::string& status, std::optional<int64_t> table,
                    const std::string& service_type = "Dine in") {
    auto c = open();
    EXPECT_TRUE(db::execute(c, "PRAGMA ignore_check_constraints = ON"));
    auto r = db::execute(c,
                         "INSERT INTO orders (status, service_type, table_number, cashier_user_id)"
                         " VALUES (?, ?, ?, ?)",
                         {status, service_type, table, staff_});
    EXPECT_TRUE(r) << r.error();
    return c.last_insert_rowid();
  }
};

}  // namespace

TEST_F(OrderHelpersTest, AuditAppendsOneRow) {
  auto c = open();
  ASSERT_TRUE(audit(c, admin_, "void", "order", 42, "Customer left"));
  EXPECT_EQ(sql_dump::texts(c,
                            "SELECT actor_user_id || '|' || action || '|' || entity_type || "
                            "'|' || entity_id || '|' || details FROM audit_log"),
            std::vector<std::string>{std::to_string(admin_) + "|void|order|42|Customer left"});
}

TEST_F(OrderHelpersTest, AuditByUnknownActorFailsAndUndoesTheTransaction) {
  auto c = open();
  {
    auto tx = db::Transaction::begin(c);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db::execute(c, "UPDATE restaurant_tables SET reserved = 1 WHERE number = 1"));
    // The audit insert fails its foreign key inside the transaction. When tx leaves scope
    // uncommitted, the table reservation made earlier in that transaction is rolled back as well.
    EXPECT_EQ(error_of(audit(c, 999, "void", "order", 1, "x")),
              "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  }
  EXPECT_EQ(value<int64_t>("SELECT reserved FROM restaurant_tables WHERE number = 1"), 0);
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM audit_log"), 0);
}

TEST_F(OrderHelpersTest, AuditRowsCannotBeChanged) {
  auto c = open();
  ASSERT_TRUE(audit(c, admin_, "reprint", "sale", 1, "Receipt reprint requested"));
  // The database itself rejects both UPDATE and DELETE on audit_log, so even raw SQL cannot alter
  // an entry once it is written.
  for (const char* sql : {"UPDATE audit_log SET details = 'x'", "DELETE FROM audit_log"}) {
    auto r = db::execute(c, sql);
    ASSERT_FALSE(r) << sql;
    EXPECT_NE(r.error().find("audit log is immutable"), std::string::npos) << r.error();
  }
}

TEST_F(OrderHelpersTest, OnlyAnActiveAdministratorPasses) {
  auto c = open();
  EXPECT_TRUE(require_admin(c, admin_));
  // A staff user, a former administrator and an id with no user row all get the same message.
  for (int64_t id : {staff_, former_admin_, int64_t{999}})
    EXPECT_EQ(error_of(require_admin(c, id)), "Administrator authorization is required") << id;
}

TEST_F(OrderHelpersTest, FetchOrderKeepsLinePriceAndShowsCurrentItem) {
  const int64_t id = add_order("cancelled", 4);
  exec(
      "UPDATE orders SET subtotal_cents = 820, total_cents = 900, tip_cents = 80, updated_at = "
      "'2026-01-02 03:04:05' WHERE id = ?",
      {id});
  exec(
      "INSERT INTO order_items (order_id, menu_item_id, quantity, unit_price_cents, modifiers) "
      "VALUES (?, 5, 1, 600, ''), (?, 1, 2, 250, 'oat milk')",
      {id, id});
  // Item 1 is renamed, repriced and made inactive after the line was stored. The fetched line
  // keeps its stored 250 but shows the item's current name and status, and lines come back sorted
  // by name.
  exec(
      "UPDATE menu_items SET price_cents = 999, name = 'Americano', status = 'inactive' WHERE id = "
      "1");
  auto c = open();
  auto r = fetch_order(c, id);
  ASSERT_TRUE(r) << r.error();
  Order expected{.id = id,
                 .status = OrderStatus::Cancelled,
                 .service_type = ServiceType::DineIn,
                 .table_number = 4,
                 .totals = {.subtotal_cents = 820, .tip_cents = 80, .total_cents = 900},
                 .updated_at = "2026-01-02 03:04:05",
                 .lines = {}};
  const int64_t coffee = value<int64_t>("SELECT id FROM menu_categories WHERE name = 'Coffee'");
  const int64_t mains = value<int64_t>("SELECT id FROM menu_categories WHERE name = 'Main dishes'");
  expected.lines = {
      {{1, "Americano", coffee, "Coffee", 250, MenuItemStatus::Inactive}, "oat milk", 2},
      {{5, "Sandwich", mains, "Main dishes", 600, MenuItemStatus::Active}, "", 1},
  };
  EXPECT_EQ(*r, expected);
}

TEST_F(OrderHelpersTest, FetchOrderRefusals) {
  auto c = open();
  EXPECT_EQ(error_of(fetch_order(c, 999)), "Order was not found");
  // This row has both a bad status and an unmatched service type ("Dine-in"); the status error is
  // the one reported.
  const int64_t bad_status = add_order("lost", std::nullopt, "Dine-in");
  EXPECT_EQ(error_of(fetch_order(c, bad_status)), "Invalid order status");
  // Service type matching is case sensitive, so "dine in" is refused.
  const int64_t bad_service = add_order("open", std::nullopt, "dine in");
  EXPECT_EQ(error_of(fetch_order(c, bad_service)), "Invalid service type");
  const int64_t bad_table = add_order("open", std::nullopt);
  // SQLite's loose typing lets text sit in an integer column, and the resulting decode error is
  // passed through unchanged.
  exec("UPDATE orders SET table_number = 'window' WHERE id = ?", {bad_table});
  EXPECT_EQ(error_of(fetch_order(c, bad_table)),
            "error occurred while decoding column \"table_number\": mismatched types; expected "
            "INTEGER, found TEXT");

  // The row's values count after its lines, in the record's order.
  const int64_t bad_status_and_table = add_order("lost", std::nullopt);
  exec("UPDATE orders SET table_number = 'patio' WHERE id = ?", {bad_status_and_table});
  EXPECT_EQ(error_of(fetch_order(c, bad_status_and_table)), "Invalid order status");
  // Once a line with quantity -1 is added, the same order fails on that line before reaching its
  // bad table value.
  exec_unchecked(
      "INSERT INTO order_items (order_id, menu_item_id, quantity, unit_price_cents) VALUES "
      "(?, 1, -1, 250)",
      {bad_table});
  EXPECT_EQ(error_of(fetch_order(c, bad_table)),
            "error occurred while decoding column \"quantity\": value -1 is out of range");
}

TEST_F(OrderHelpersTest, TableAvailability) {
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number IN (3, 5)");
  const int64_t on_two = add_order("billing", 2);
  add_order("paid", 4);
  add_order("cancelled", 6);
  const int64_t on_five = add_order("open", 5);
  struct Case {
    uint8_t table;
    std::optional<int64_t> current;
    const char* error;  // null: available
  };
  // Tables 3 and 5 are reserved. Table 2 holds a billing order and table 5 an open one, while 4
  // and 6 hold only closed orders. An order's own table passes even when reserved. Table 5 with no
  // current order reports "occupied", so occupancy is checked before reservation.
  const Case cases[] = {
      {9, std::nullopt, "Table 9 does not exist"},
      {1, std::nullopt, nullptr},
      {2, std::nullopt, "Table 2 is already occupied"},
      {2, on_two, nullptr},
      {2, on_five, "Table 2 is already occupied"},
      {3, std::nullopt, "Table 3 is reserved"},
      {3, on_two, "Table 3 is reserved"},
      {4, std::nullopt, nullptr},
      {6, std::nullopt, nullptr},
      {5, on_five, nullptr},
      {5, std::nullopt, "Table 5 is already occupied"},
  };
  auto c = open();
  for (const auto& k : cases)
    EXPECT_EQ(error_of(check_table_available(c, k.table, k.current)),
              k.error ? k.error : "(success)")
        << int{k.table};
}

TEST_F(OrderHelpersTest, DiscountAboveStaffLimitNeedsActiveAdministrator) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const char* kNeeds = "Administrator approval is required for this discount";
  struct Case {
    int64_t limit_bps;
    int64_t cashier;
    int64_t subtotal;
    int64_t discount;
    const char* error;  // null: passes
  };
  // With a 2000 bps limit on 1000, staff may give 200 and 201 needs an active administrator. On a
  // subtotal of kMax, kMax/5 passes and kMax/4 does not, so the limit is applied to a full 64-bit
  // subtotal without overflowing. A limit of 0 refuses even one cent, and a limit of 10000 allows
  // up to the whole subtotal.
  const Case cases[] = {
      {2000, staff_, 1000, 200, nullptr},     {2000, staff_, 1000, 201, kNeeds},
      {2000, admin_, 1000, 201, nullptr},     {2000, former_admin_, 1000, 201, kNeeds},
      {2000, 999, 1000, 201, kNeeds},         {2000, staff_, 0, 500, nullptr},
      {2000, staff_, 1000, 0, nullptr},       {2000, staff_, kMax, kMax / 5, nullptr},
      {2000, staff_, kMax, kMax / 4, kNeeds}, {0, staff_, 1000, 1, kNeeds},
      {10000, staff_, 1000, 1000, nullptr},   {10000, staff_, 1000, 1001, kNeeds},
  };
  for (const auto& k : cases) {
    // Each case rewrites the limit and opens a new connection before checking.
    exec("UPDATE financial_settings SET staff_discount_limit_bps = ?", {k.limit_bps});
    auto c = open();
    EXPECT_EQ(error_of(check_discount_authorization(c, k.cashier, k.subtotal, k.discount)),
              k.error ? k.error : "(success)")
        << k.limit_bps << " " << k.subtotal << " " << k.discount;
  }
}

TEST_F(OrderHelpersTest, NoDiscountReadsNoSettings) {
  exec("DELETE FROM financial_settings");
  auto c = open();
  // A zero discount passes without reading financial_settings. Once a discount is given, the
  // missing row surfaces as the raw no-rows error.
  EXPECT_TRUE(check_discount_authorization(c, staff_, 1000, 0));
  EXPECT_EQ(error_of(check_discount_authorization(c, staff_, 1000, 1)),
            "no rows returned by a query that expected to return at least one row");
}

// The reports add every figure of a sale, signs aside, in 64 bits: a sale is refused only when
// that sum would not fit, and every sale below it is taken.
TEST(TotalsInRange, RefusesOnlyFiguresWhoseSumPasses64Bits) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t k62 = int64_t{1} << 62;
  struct Case {
    OrderTotals totals;
    bool taken;
  };
  // The cases trace the sum of absolute values. Subtotal 2^62 plus total 2^62-1 is 2^63-1, the
  // largest sum that fits, and subtotal kMax/2+1 twice is one past it. A discount of -2^62 counts
  // by its size. An INT64_MIN discount already exceeds the range on its own magnitude.
  const Case cases[] = {
      {{.subtotal_cents = k62, .total_cents = k62 - 1}, true},
      {{.subtotal_cents = k62 / 2, .tip_cents = 1, .total_cents = k62 / 2 + 1}, true},
      {{.subtotal_cents = 1000, .tip_cents = k62 / 2, .total_cents = k62 / 2 + 1000}, true},
      {{.subtotal_cents = k62, .tip_cents = 1, .total_cents = k62 + 1}, false},
      {{.subtotal_cents = kMax / 2, .total_cents = kMax / 2 + 1}, true},
      {{.subtotal_cents = kMax / 2 + 1, .total_cents = kMax / 2 + 1}, false},
      {{.subtotal_cents = 10, .discount_cents = -k62, .total_cents = k62 - 11}, true},
      {{.subtotal_cents = 10, .discount_cents = -k62, .total_cents = k62 - 9}, false},
      {{.subtotal_cents = 1,
        .discount_cents = 1,
        .service_charge_cents = 1,
        .tax_cents = 1,
        .tip_cents = 1,
        .total_cents = kMax - 5},
       true},
      {{.subtotal_cents = 1,
        .discount_cents = 1,
        .service_charge_cents = 1,
        .tax_cents = 1,
        .tip_cents = 1,
        .total_cents = kMax - 4},
       false},
      {{.tip_cents = kMax, .total_cents = kMax}, false},
      {{.discount_cents = std::numeric_limits<int64_t>::min()}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of(check_totals_in_range(c.totals)),
              c.taken ? "(success)" : std::string(kTotalsOutOfRange))
        << c.totals.subtotal_cents << " " << c.totals.discount_cents << " " << c.totals.tip_cents
        << " " << c.totals.total_cents;
}
