/*
 * Tests merge_orders, move_order, move_open_order and void_order on orders written directly by the
 * OpenOrdersTest fixture. Each refusal compares the whole database file before and after, so a
 * refused call must leave no partial write. Successful calls are checked through the order row,
 * the line rows and the audit rows rendered as text, and through the order list each call returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/order_changes.h"
#include "store/open_orders_fixture.h"

namespace {

using Lines = std::vector<std::string>;

}  // namespace

// A merge of an order into itself, and a void reason that is empty or only whitespace, are refused
// from the arguments alone, so the file is never created.
TEST_F(TempDbTest, MergeIntoItselfAndABlankVoidReasonAreRefusedBeforeOpeningTheFile) {
  EXPECT_EQ(error_of(merge_orders(path_, 4, 4, 1)), "Choose two different orders to merge");
  EXPECT_EQ(error_of(void_order(path_, " \t\n ", 4, 1)), "A void reason is required");
  EXPECT_EQ(error_of(void_order(path_, "", 4, 1)), "A void reason is required");
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(OpenOrdersTest, MergeOfAnOrderNoLongerActiveChangesNothing) {
  const int64_t target = add_order(1, {{.menu_item_id = 1}});
  const int64_t paid = add_order(2, {{.menu_item_id = 3}}, "paid");
  const int64_t voided = add_order(3, {{.menu_item_id = 3}}, "cancelled");
  const int64_t open = add_order(4, {{.menu_item_id = 4}});
  const Lines before = whole_file();
  struct Case {
    int64_t source, target;
    std::string text;
  };
  // The message names the order at fault, whether it is the source or the target: a paid or
  // cancelled order, or an id with no row.
  for (const auto& c :
       {Case{paid, target, "Order #" + std::to_string(paid) + " is no longer active"},
        Case{voided, target, "Order #" + std::to_string(voided) + " is no longer active"},
        Case{open, paid, "Order #" + std::to_string(paid) + " is no longer active"},
        Case{99, target, "Order #99 is no longer active"}}) {
    EXPECT_EQ(error_of(merge_orders(path_, c.source, c.target, staff_)), c.text);
    EXPECT_EQ(whole_file(), before) << c.text;
  }
}

TEST_F(OpenOrdersTest, MergeAddsQuantitiesAtTheTargetsPriceAndKeepsItsDiscountAndTip) {
  use_tax_and_service_charge();
  const int64_t source = add_order(
      2, {{.menu_item_id = 1, .quantity = 2, .unit_price_cents = 200, .modifiers = "oat milk"},
          {.menu_item_id = 3, .quantity = 1, .unit_price_cents = 320}});
  const int64_t target = add_order(
      1, {{.menu_item_id = 1, .quantity = 3, .unit_price_cents = 250, .modifiers = "hot"}}, "ready",
      500, 100);

  // Item 1 appears in both orders, so its quantities add up to 5 at the target's price of 250, and
  // the merged line keeps the source's modifiers. Item 3 is copied at 320. The subtotal is 5*250 +
  // 320 = 1570.
  auto r = merge_orders(path_, source, target, admin_);
  ASSERT_TRUE(r) << r.error();

  EXPECT_EQ(ids_of(*r), std::vector<int64_t>{target});
  EXPECT_EQ(lines_of(target), (Lines{"1x5@250 oat milk", "3x1@320 "}));
  // 1570 - 500 = 1070; service 53 (53.5 truncated); tax 112 of 1123; plus the tip of 100.
  EXPECT_EQ(order_row(target), Lines{"ready|1|1570|500|53|112|100|1335|NULL|NULL"});
  // The source is cancelled but keeps its own lines and money columns. Its cancellation reason and
  // actor stay NULL, unlike a void.
  EXPECT_EQ(order_row(source), Lines{"cancelled|2|720|0|0|0|0|720|NULL|NULL"});
  EXPECT_EQ(lines_of(source), (Lines{"1x2@200 oat milk", "3x1@320 "}));
  EXPECT_EQ(audit_rows(), Lines{std::to_string(admin_) + "|merge|order|" + std::to_string(source) +
                                "|Merged into order #" + std::to_string(target)});
  EXPECT_EQ(add_order(2, {}), target + 1);  // the source's table is free again
}

TEST_F(OpenOrdersTest, MergedDiscountIsClampedToTheNewSubtotal) {
  const int64_t source = add_order(std::nullopt, {{.menu_item_id = 3, .unit_price_cents = 320}});
  const int64_t target = add_order(std::nullopt, {}, "open", 5000);
  ASSERT_TRUE(merge_orders(path_, source, target, staff_));
  // The target has no lines and a discount of 5000. After 320 is merged in, the discount is cut to
  // 320 and the total falls to 0.
  EXPECT_EQ(order_row(target), Lines{"open|NULL|320|320|0|0|0|0|NULL|NULL"});
}

// A tip stored before amounts were bounded: the new totals would not fit, so nothing is merged.
TEST_F(OpenOrdersTest, MergeIntoTotalsTooLargeFor64BitsIsRefused) {
  const int64_t source = add_order(1, {{.menu_item_id = 3, .unit_price_cents = 320}});
  // 2.50 and this tip still fit; with the 3.20 merged in they would not.
  const int64_t target = add_order(2, {{.menu_item_id = 4}}, "open", 0, INT64_MAX - 300);
  const Lines before = whole_file();
  // The refusal comes from the range check rather than from an arithmetic overflow, and the file
  // is left unchanged.
  EXPECT_EQ(error_of(merge_orders(path_, source, target, staff_)), "Order totals are out of range");
  EXPECT_EQ(whole_file(), before);
}

TEST_F(OpenOrdersTest, MergeWithAnActorWhoIsNoUserIsUndone) {
  const int64_t source = add_order(1, {{.menu_item_id = 3}});
  const int64_t target = add_order(2, {{.menu_item_id = 4}});
  const Lines before = whole_file();
  // Actor 999 has no user row. The foreign key error comes straight from the database, and the
  // file comparison shows that the merge's other writes were undone.
  EXPECT_EQ(error_of(merge_orders(path_, source, target, 999)),
            "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  EXPECT_EQ(whole_file(), before);
}

TEST_F(OpenOrdersTest, MoveRefusalsChangeNothing) {
  const int64_t takeaway = add_order(std::nullopt, {{}});
  const int64_t on_three = add_order(3, {{}});
  add_order(4, {{}});
  const int64_t paid = add_order(6, {{}}, "paid");
  exec("UPDATE restaurant_tables SET reserved = 1 WHERE number = 7");
  const Lines before = whole_file();
  struct Case {
    int64_t order;
    TableNumber table;
    std::string text;
  };
  // Cases cover a takeaway order, a move to the order's own table, and reserved, occupied and
  // unknown target tables. A paid order and a missing order both get the "no longer active"
  // wording.
  for (const auto& c :
       {Case{takeaway, 5, "Only dine-in orders can be moved to another table"},
        Case{on_three, 3, "Choose a different table to move to"},
        Case{on_three, 7, "Table 7 is reserved"}, Case{on_three, 4, "Table 4 is already occupied"},
        Case{on_three, 9, "Table 9 does not exist"}, Case{paid, 5, "Order is no longer active"},
        Case{99, 5, "Order is no longer active"}}) {
    EXPECT_EQ(error_of(move_order(path_, c.order, c.table, staff_)), c.text);
    EXPECT_EQ(whole_file(), before) << c.text;
  }
}

// The check before the move refuses a closed order first; the write must refuse it as well.
TEST_F(OpenOrdersTest, TheMovesOwnWriteMovesOnlyAnOpenOrder) {
  struct Case {
    std::string status;
    bool moves;
  };
  // The counter gives each case its own pair of tables (1 to 2, 3 to 4, and so on), so earlier
  // orders never occupy a later target.
  TableNumber table = 1;
  for (const auto& c :
       {Case{"paid", false}, Case{"cancelled", false}, Case{"open", true},
        Case{"sent_to_kitchen", true}, Case{"ready", true}, Case{"billing", true}}) {
    const TableNumber from = table++, to = table++;
    const int64_t order = add_order(from, {}, c.status);
    auto conn = open();
    // move_open_order returns the number of rows changed. It moves open, sent_to_kitchen, ready
    // and billing orders, while paid and cancelled orders stay on their table.
    EXPECT_EQ(move_open_order(conn, order, to), Result<int64_t>{c.moves ? 1 : 0}) << c.status;
    EXPECT_EQ(texts("SELECT table_number FROM orders WHERE id = ?", {order}),
              Lines{std::to_string(c.moves ? to : from)})
        << c.status;
  }
}

TEST_F(OpenOrdersTest, MoveTakesTheOrderToTheNewTableAndAuditsBothNumbers) {
  const int64_t order = add_order(3, {{}}, "sent_to_kitchen");
  auto r = move_order(path_, order, 5, staff_);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  // The status is left untouched by the move. The audit detail records both the old and the new
  // table number.
  EXPECT_EQ(r->front().table_number, std::optional<TableNumber>{5});
  EXPECT_EQ(r->front().status, OrderStatus::SentToKitchen);
  EXPECT_EQ(audit_rows(), Lines{std::to_string(staff_) + "|transfer_table|order|" +
                                std::to_string(order) + "|Moved from table 3 to table 5"});
  EXPECT_EQ(add_order(3, {}), order + 1);  // the old table is free
}

TEST_F(OpenOrdersTest, VoidRefusalsChangeNothing) {
  const int64_t open = add_order(1, {{}});
  const int64_t paid = add_order(2, {{}}, "paid");
  const int64_t voided = add_order(3, {{}}, "cancelled");
  const Lines before = whole_file();
  struct Case {
    int64_t order, actor;
    std::string text;
  };
  // With a non-admin, former-admin or unknown actor, an open order gets the authorization error.
  // With an active admin, a paid, cancelled or missing order gets the availability error instead.
  for (const auto& c : {Case{open, staff_, "Administrator authorization is required"},
                        Case{open, former_admin_, "Administrator authorization is required"},
                        Case{open, 999, "Administrator authorization is required"},
                        Case{paid, admin_, "Order is no longer available to void"},
                        Case{voided, admin_, "Order is no longer available to void"},
                        Case{99, admin_, "Order is no longer available to void"}}) {
    EXPECT_EQ(error_of(void_order(path_, "wrong table", c.order, c.actor)), c.text);
    EXPECT_EQ(whole_file(), before) << c.text;
  }
}

TEST_F(OpenOrdersTest, VoidStoresAndAuditsTheTrimmedReason) {
  const int64_t kept = add_order(1, {{}});
  const int64_t order = add_order(2, {{.menu_item_id = 3, .quantity = 2}});
  // Leading and trailing spaces, tabs and newlines are trimmed before the reason is stored and
  // audited. The voided order keeps its lines and its 2 x 250 = 500 total, and the returned list
  // holds only the other open order.
  auto r = void_order(path_, " \t Guest left\n", order, admin_);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(ids_of(*r), std::vector<int64_t>{kept});
  const std::string who = std::to_string(admin_);
  EXPECT_EQ(order_row(order), Lines{"cancelled|2|500|0|0|0|0|500|'Guest left'|" + who});
  EXPECT_EQ(lines_of(order), Lines{"3x2@250 "});
  EXPECT_EQ(audit_rows(), Lines{who + "|void|order|" + std::to_string(order) + "|Guest left"});
}
