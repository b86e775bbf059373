/*
 * Exercises save_order, set_order_status and load_open_orders against a fresh database file.
 * OrdersTest builds a fixed two-line draft with a subtotal of 1100, and held() saves it, so each
 * case starts from a stored order. Refusals are checked by comparing the whole file, or the dumped
 * order tables, before and after the call. Every call opens the file by path, so the last test
 * also shows how one connection's uncommitted writes appear to another.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/access/transaction.h"
#include "database/open_orders.h"
#include "store/sql_dump.h"
#include "store/store_fixture.h"

namespace {

// The line carries only the item's id, name and price. Other item fields keep their defaults, so a
// read-back category must come from the stored menu row.
OrderLine line(int64_t item_id, const std::string& name, int64_t price_cents, uint32_t quantity,
               const std::string& modifiers = "") {
  OrderLine l;
  l.item.id = item_id;
  l.item.name = name;
  l.item.price_cents = price_cents;
  l.quantity = quantity;
  l.modifiers = modifiers;
  return l;
}

// Service charge is fixed at 10, tax at 20 and tip at 30, so the total is subtotal minus discount
// plus 60. For example, totals(1100) gives 1160, the figure the read-back test expects.
OrderTotals totals(int64_t subtotal, int64_t discount = 0) {
  return {.subtotal_cents = subtotal,
          .discount_cents = discount,
          .service_charge_cents = 10,
          .tax_cents = 20,
          .tip_cents = 30,
          .total_cents = subtotal - discount + 60};
}

class OrdersTest : public StoreWithAccountsTest {
 protected:
  OrderDraft draft(std::optional<uint8_t> table, ServiceType service = ServiceType::DineIn) {
    return {.order_id = std::nullopt,
            .status = OrderStatus::Open,
            .service_type = service,
            .table_number = table,
            .cashier_user_id = staff_,
            .lines = {line(5, "Sandwich", 600, 1), line(1, "Espresso", 250, 2, "oat milk")},
            .totals = totals(1100)};
  }

  // Returns 0 after a failed save so that later id-based steps still run; the EXPECT has already
  // reported the failure.
  int64_t held(std::optional<uint8_t> table, OrderStatus status = OrderStatus::Open) {
    auto d = draft(table);
    d.status = status;
    auto r = save_order(path_, d);
    EXPECT_TRUE(r) << r.error();
    return r ? r->id : 0;
  }

  // Orders rows come first, followed by order_items rows, so one comparison covers both tables.
  std::vector<std::string> order_rows() {
    auto c = open();
    auto rows = sql_dump::rows(c, "orders");
    for (auto& r : sql_dump::rows(c, "order_items")) rows.push_back(r);
    return rows;
  }
};

}  // namespace

// A default draft has no lines. It is refused before path_ is ever created.
TEST_F(TempDbTest, EmptyCartIsRefusedBeforeOpeningTheFile) {
  OrderDraft d;
  d.service_type = ServiceType::Takeaway;
  EXPECT_EQ(error_of(save_order(path_, d)), "An order must contain at least one menu item");
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(OrdersTest, NewDineInOrderIsStoredAndReadBack) {
  auto r = save_order(path_, draft(1));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->status, OrderStatus::Open);
  EXPECT_EQ(r->service_type, ServiceType::DineIn);
  EXPECT_EQ(r->table_number, 1);
  EXPECT_EQ(r->totals.total_cents, 1160);
  EXPECT_EQ(r->totals.tip_cents, 30);
  ASSERT_EQ(r->lines.size(), 2u);
  EXPECT_EQ(r->lines[0].item.name, "Espresso");  // by name, not cart order
  EXPECT_EQ(r->lines[0].quantity, 2u);
  EXPECT_EQ(r->lines[0].modifiers, "oat milk");
  EXPECT_EQ(r->lines[1].item.category, "Main dishes");
  EXPECT_EQ(value<int64_t>("SELECT cashier_user_id FROM orders WHERE id = ?", {r->id}), staff_);
  // A plain save writes no audit entry.
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM audit_log"), 0);
}

TEST_F(OrdersTest, TakeawayStoresNoTable) {
  auto r = save_order(path_, draft(std::nullopt, ServiceType::Takeaway));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->table_number, std::nullopt);
  EXPECT_EQ(value<int64_t>("SELECT table_number IS NULL FROM orders"), 1);
}

// Setup: table 3 is reserved and item 10 is inactive. There is an open order on table 2, a paid
// one on table 4 and a cancelled one on table 5. Each case then alters a fresh draft for table 1.
TEST_F(OrdersTest, RefusedSavesChangeNothing) {
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number = 3");
  exec("UPDATE menu_items SET status = 'inactive' WHERE id = 10");
  const int64_t on_two = held(2);
  const int64_t paid = held(4);
  exec("UPDATE orders SET status = 'paid' WHERE id = ?", {paid});
  const int64_t voided = held(5);
  exec("UPDATE orders SET status = 'cancelled' WHERE id = ?", {voided});

  struct Case {
    const char* what;
    OrderDraft d;
    std::string error;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto change, std::string error) {
    OrderDraft d = draft(1);
    change(d);
    cases.push_back({what, std::move(d), std::move(error)});
  };
  // A discount of 221 on 1100 is refused for a staff cashier and for a former admin, while
  // AdministratorMayGiveALargerDiscount lets an active admin give 500. The "discount before table"
  // case pairs the discount with nonexistent table 9 and still gets the approval error.
  const std::string kApproval = "Administrator approval is required for this discount";
  add(
      "staff discount", [](OrderDraft& d) { d.totals = totals(1100, 221); }, kApproval);
  add(
      "former admin discount",
      [&](OrderDraft& d) {
        d.totals = totals(1100, 221);
        d.cashier_user_id = former_admin_;
      },
      kApproval);
  add(
      "discount before table",
      [](OrderDraft& d) {
        d.totals = totals(1100, 221);
        d.table_number = 9;
      },
      kApproval);
  add(
      "no table", [](OrderDraft& d) { d.table_number.reset(); },
      "Select a table for dine-in service");
  add(
      "missing table", [](OrderDraft& d) { d.table_number = 9; }, "Table 9 does not exist");
  add(
      "occupied", [](OrderDraft& d) { d.table_number = 2; }, "Table 2 is already occupied");
  add(
      "reserved", [](OrderDraft& d) { d.table_number = 3; }, "Table 3 is reserved");
  // Tip and total at INT64_MAX make the reports' combined sum overflow, so check_totals_in_range
  // refuses the save.
  add(
      "a tip the reports could not add up",
      [](OrderDraft& d) { d.totals.tip_cents = d.totals.total_cents = INT64_MAX; },
      "Order totals are out of range");
  add(
      "inactive item", [](OrderDraft& d) { d.lines.push_back(line(10, "Cheesecake", 450, 1)); },
      "Cheesecake is inactive");
  // Item 99 has no menu row. It gets the same wording as an inactive item, and the name in the
  // message comes from the draft line.
  add(
      "gone item", [](OrderDraft& d) { d.lines.push_back(line(99, "Ghost", 1, 1)); },
      "Ghost is inactive");
  // A repeated item is not folded into one line before the write. The insert fails the unique
  // (order_id, menu_item_id) key, and the database's error text is passed through unchanged.
  add(
      "two lines of one item",
      [](OrderDraft& d) { d.lines.push_back(line(5, "Sandwich", 600, 1)); },
      "error returned from database: (code: 1555) UNIQUE constraint failed: "
      "order_items.order_id, order_items.menu_item_id");
  add(
      "unknown cashier", [](OrderDraft& d) { d.cashier_user_id = 999; },
      "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  // When order_id names an order that was paid, cancelled or never existed, the save refuses
  // rather than reopening the order or creating a new one.
  add(
      "paid meanwhile", [&](OrderDraft& d) { d.order_id = paid; }, "Order is no longer open");
  add(
      "voided meanwhile",
      [&](OrderDraft& d) {
        d.order_id = voided;
        d.status = OrderStatus::SentToKitchen;
      },
      "Order is no longer open");
  add(
      "removed meanwhile", [](OrderDraft& d) { d.order_id = 999; }, "Order is no longer open");
  // Table 2 already holds this same order, so the table check lets it through and the failure
  // comes from the ghost line. This shows the occupancy check ignores the order being saved.
  add(
      "held order onto occupied table",
      [&](OrderDraft& d) {
        d.order_id = on_two;
        d.table_number = 2;
        d.lines.push_back(line(99, "Ghost", 1, 1));
      },
      "Ghost is inactive");

  // The whole file is unchanged after every case, including the database-level failures, so no
  // refused save leaves a partial write behind.
  const auto before = whole_file();
  for (const auto& c : cases) EXPECT_EQ(error_of(save_order(path_, c.d)), c.error) << c.what;
  EXPECT_EQ(whole_file(), before);
}

TEST_F(OrdersTest, AdministratorMayGiveALargerDiscount) {
  auto d = draft(1);
  d.totals = totals(1100, 500);
  d.cashier_user_id = admin_;
  EXPECT_TRUE(save_order(path_, d));
}

TEST_F(OrdersTest, ResavingAHeldOrderReplacesItsContents) {
  const int64_t id = held(3, OrderStatus::Ready);
  // The table is reserved after the order already sits on it. updated_at is backdated so that the
  // refresh on resave becomes visible.
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number = 3");
  exec("UPDATE orders SET updated_at = '2000-01-01 00:00:00' WHERE id = ?", {id});

  auto d = draft(3);
  d.order_id = id;
  d.status = OrderStatus::SentToKitchen;
  d.cashier_user_id = admin_;
  d.lines = {line(7, "Beef Noodles", 800, 3)};
  d.totals = totals(2400);
  auto r = save_order(path_, d);
  ASSERT_TRUE(r) << r.error();  // its own reserved table
  EXPECT_EQ(r->id, id);
  EXPECT_EQ(r->status, OrderStatus::SentToKitchen);
  ASSERT_EQ(r->lines.size(), 1u);
  EXPECT_EQ(r->lines[0].item.price_cents, 800);  // the line's price, not the menu's 850
  EXPECT_EQ(r->totals.subtotal_cents, 2400);
  EXPECT_NE(r->updated_at, "2000-01-01 00:00:00");
  EXPECT_EQ(value<int64_t>("SELECT cashier_user_id FROM orders"), admin_);

  // The order moves to table 6, then loses its table as a delivery. After that a new dine-in draft
  // for table 6 is accepted.
  d.table_number = 6;
  ASSERT_TRUE(save_order(path_, d));
  EXPECT_EQ(value<int64_t>("SELECT table_number FROM orders"), 6);
  d.table_number.reset();
  d.service_type = ServiceType::Delivery;
  ASSERT_TRUE(save_order(path_, d));
  EXPECT_EQ(value<int64_t>("SELECT table_number IS NULL FROM orders"), 1);
  EXPECT_TRUE(save_order(path_, draft(6)));  // the table is free again
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM audit_log"), 0);
}

TEST_F(OrdersTest, StatusChangeMovesAnOpenOrderOnly) {
  const int64_t a = held(1);
  const int64_t b = held(2);
  auto r = set_order_status(path_, a, OrderStatus::Billing);
  ASSERT_TRUE(r) << r.error();
  // The call returns the open-order list after the change. Both held orders are still open, hence
  // two entries.
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ(value<std::string>("SELECT status FROM orders WHERE id = ?", {a}), "billing");

  exec("UPDATE orders SET status = 'paid' WHERE id = ?", {a});
  exec("UPDATE orders SET status = 'cancelled' WHERE id = ?", {b});
  const auto before = order_rows();
  // Paid, cancelled and nonexistent ids all get the same refusal and leave the dumped rows as they
  // were.
  for (int64_t id : {a, b, int64_t{999}})
    EXPECT_EQ(error_of(set_order_status(path_, id, OrderStatus::Ready)), "Order is no longer open")
        << id;
  EXPECT_EQ(order_rows(), before);
}

TEST_F(OrdersTest, OpenOrdersNewestChangeFirst) {
  const int64_t a = held(1);
  const int64_t b = held(2);
  const int64_t c = held(3);
  const int64_t done = held(4);
  exec("UPDATE orders SET status = 'paid' WHERE id = ?", {done});
  // Every row gets one timestamp, then a gets a later one, so a sorts first. b and c tie, and the
  // tie comes out as c before b, the higher id first. Changing b's status then puts b at the
  // front.
  exec("UPDATE orders SET updated_at = '2026-05-01 10:00:00'");
  exec("UPDATE orders SET updated_at = '2026-05-01 10:00:01' WHERE id = ?", {a});
  auto r = load_open_orders(path_);
  ASSERT_TRUE(r) << r.error();
  std::vector<int64_t> ids;
  for (const auto& o : *r) ids.push_back(o.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{a, c, b}));
  ASSERT_TRUE(set_order_status(path_, b, OrderStatus::Ready));
  EXPECT_EQ(load_open_orders(path_)->front().id, b);

  // exec_unchecked plants a status the loader cannot parse. One bad row fails the whole list.
  exec_unchecked("UPDATE orders SET status = 'lost' WHERE id = ?", {c});
  EXPECT_EQ(error_of(load_open_orders(path_)), "Invalid order status");
}

TEST_F(OrdersTest, ConnectionsSeeCommittedDataOnly) {
  auto early = open();
  const int64_t id = held(1);
  // early was opened before the order existed, yet it sees the order's committed lines.
  EXPECT_EQ(
      db::query_value<int64_t>(early, "SELECT COUNT(*) FROM order_items WHERE order_id = ?", {id}),
      2);
  ASSERT_TRUE(db::execute(early, "UPDATE orders SET status = 'ready' WHERE id = ?", {id}));
  EXPECT_EQ(load_open_orders(path_)->front().status, OrderStatus::Ready);
  {
    // The billing update is made inside an uncommitted transaction, so another connection still
    // reads Ready. The update is gone once tx leaves scope without a commit.
    auto tx = db::Transaction::begin(early);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db::execute(early, "UPDATE orders SET status = 'billing' WHERE id = ?", {id}));
    EXPECT_EQ(load_open_orders(path_)->front().status, OrderStatus::Ready);
  }
  EXPECT_EQ(load_open_orders(path_)->front().status, OrderStatus::Ready);
}
