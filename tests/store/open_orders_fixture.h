/*
 * Sets up open-order tests by writing orders and their lines straight into the database with plain
 * SQL, so a case can hold any status or money figures without going through the save path.
 * add_order derives subtotal and total from the given lines and returns the new row id. order_row,
 * lines_of and audit_rows render stored rows as joined text, so one string comparison checks a
 * whole row. ids_of reduces a returned order list to its ids.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sales_fixture.h"

// Held orders arranged in plain SQL, with exactly the lines and money columns a case needs.
struct HeldLine {
  // The defaults give one unit of item 1 at 250 cents with no modifiers, so a test names only the
  // fields it cares about.
  int64_t menu_item_id = 1;
  int64_t quantity = 1;
  int64_t unit_price_cents = 250;
  std::string modifiers{};
};

class OpenOrdersTest : public SalesTest {
 protected:
  int64_t add_order(std::optional<int64_t> table, const std::vector<HeldLine>& lines,
                    const std::string& status = "open", int64_t discount_cents = 0,
                    int64_t tip_cents = 0) {
    auto c = open();
    int64_t subtotal = 0;
    for (const auto& l : lines) subtotal += l.quantity * l.unit_price_cents;
    auto r = db::execute(
        c,
        "INSERT INTO orders (status, service_type, table_number, cashier_user_id, subtotal_cents, "
        "discount_cents, tip_cents, total_cents) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {status, table ? "Dine in" : "Takeaway", table, staff_, subtotal, discount_cents, tip_cents,
         subtotal - discount_cents + tip_cents});
    EXPECT_TRUE(r) << r.error();
    // The row id is read on the same connection right after the order insert, before the line
    // inserts replace it.
    const int64_t id = c.last_insert_rowid();
    for (const auto& l : lines) {
      auto li = db::execute(c,
                            "INSERT INTO order_items (order_id, menu_item_id, quantity, "
                            "unit_price_cents, modifiers) VALUES (?, ?, ?, ?, ?)",
                            {id, l.menu_item_id, l.quantity, l.unit_price_cents, l.modifiers});
      EXPECT_TRUE(li) << li.error();
    }
    return id;
  }

  // 10 % tax added on top, 5 % service charge.
  void use_tax_and_service_charge() {
    exec(
        "UPDATE financial_settings SET tax_rate_bps = 1000, tax_inclusive = 0, "
        "service_charge_bps = 500 WHERE id = 1");
  }

  // quote() prints NULL as NULL and text in single quotes, so a missing table, reason or actor
  // reads differently from an empty value.
  std::vector<std::string> order_row(int64_t id) {
    return joined_row("orders",
                      {"status", "quote(table_number)", "subtotal_cents", "discount_cents",
                       "service_charge_cents", "tax_cents", "tip_cents", "total_cents",
                       "quote(cancellation_reason)", "quote(cancelled_by)"},
                      id);
  }

  std::vector<std::string> lines_of(int64_t order_id) {
    // An empty modifier still leaves the joining space, so the string ends in a space, as in
    // "3x1@320 ".
    return texts(
        "SELECT menu_item_id || 'x' || quantity || '@' || unit_price_cents || ' ' || modifiers "
        "FROM order_items WHERE order_id = ? ORDER BY menu_item_id",
        {order_id});
  }

  std::vector<std::string> audit_rows() {
    return texts(
        "SELECT actor_user_id || '|' || action || '|' || entity_type || '|' || entity_id || '|' "
        "|| details FROM audit_log ORDER BY id");
  }

  static std::vector<int64_t> ids_of(const std::vector<Order>& orders) {
    std::vector<int64_t> ids;
    for (const auto& o : orders) ids.push_back(o.id);
    return ids;
  }
};
