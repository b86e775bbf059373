#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/sales.h"
#include "store/store_fixture.h"

// Stored sales, lines and refunds arranged in plain SQL, as checkout and earlier releases
// leave them.
struct SaleRow {
  int64_t total_cents = 1000;
  std::string payment_method = "cash";
  std::optional<int64_t> shift_id{};
  std::optional<int64_t> cashier_user_id{};
  std::string service_type = "Takeaway";
  std::optional<int64_t> table_number{};
  std::optional<std::string> created_at{};  // none: the time of the insert
  int64_t subtotal_cents = 0, discount_cents = 0, service_charge_cents = 0, tax_cents = 0,
          tip_cents = 0;
};

// A cart or split line: the item, how many, at its own unit price.
inline SaleItem sale_item(int64_t item_id, int64_t quantity, int64_t unit_price_cents,
                          const std::string& modifiers = "") {
  return {.menu_item_id = item_id,
          .quantity = quantity,
          .unit_price_cents = unit_price_cents,
          .modifiers = modifiers};
}

class SalesTest : public StoreWithAccountsTest {
 protected:
  int64_t add_sale(const SaleRow& s) {
    auto c = open();
    auto r =
        db::execute(c,
                    "INSERT INTO sales (total_cents, payment_method, shift_id, cashier_user_id, "
                    "service_type, table_number, created_at, subtotal_cents, discount_cents, "
                    "service_charge_cents, tax_cents, tip_cents) VALUES (?, ?, ?, ?, ?, ?, "
                    "COALESCE(?, CURRENT_TIMESTAMP), ?, ?, ?, ?, ?)",
                    {s.total_cents, s.payment_method, s.shift_id, s.cashier_user_id, s.service_type,
                     s.table_number, s.created_at, s.subtotal_cents, s.discount_cents,
                     s.service_charge_cents, s.tax_cents, s.tip_cents});
    EXPECT_TRUE(r) << r.error();
    return c.last_insert_rowid();
  }

  // Sales 1.. count cents, in one statement: one commit each would take seconds.
  void add_numbered_sales(int count, std::optional<int64_t> cashier_user_id = std::nullopt) {
    exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO "
        "sales (total_cents, cashier_user_id) SELECT i, ? FROM n",
        {count, cashier_user_id});
  }

  void add_line(int64_t sale_id, int64_t menu_item_id, int64_t quantity, int64_t unit_price_cents,
                const std::string& modifiers = "") {
    exec(
        "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents, modifiers) "
        "VALUES (?, ?, ?, ?, ?)",
        {sale_id, menu_item_id, quantity, unit_price_cents, modifiers});
  }

  void add_refund(int64_t sale_id, int64_t amount_cents, const std::string& method = "cash",
                  std::optional<std::string> created_at = std::nullopt) {
    exec(
        "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by, created_at) "
        "VALUES (?, ?, ?, 'arranged', ?, COALESCE(?, CURRENT_TIMESTAMP))",
        {sale_id, amount_cents, method, admin_, created_at});
  }

  // The row's columns (or expressions), '|'-joined; a NULL column makes the whole row NULL.
  std::vector<std::string> joined_row(const std::string& table,
                                      const std::vector<std::string>& columns, int64_t id) {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? " || '|' || " : "") + columns[i];
    return texts(sql + " FROM " + table + " WHERE id = ?", {id});
  }

  // The sale's money, service, table, cashier, order, shift and method.
  std::vector<std::string> sale_row(int64_t sale_id) {
    return joined_row("sales",
                      {"total_cents", "subtotal_cents", "discount_cents", "service_charge_cents",
                       "tax_cents", "tip_cents", "service_type", "quote(table_number)",
                       "cashier_user_id", "order_id", "quote(shift_id)", "payment_method"},
                      sale_id);
  }
};
