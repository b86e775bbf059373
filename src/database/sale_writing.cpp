/*
 * Stores a finished sale on the caller's connection: the sale row goes in first, and the id SQLite
 * gives it is passed with the lines written after it. The cashier's open shift, when there is one,
 * is looked up so that the sale can belong to it.
 */
#include "database/sale_writing.h"

#include <string_view>

#include "database/access/statement.h"
#include "database/order_record.h"
#include "database/shifts.h"

namespace {

constexpr std::string_view kInsertSaleSql =
    "INSERT INTO sales (total_cents, subtotal_cents, discount_cents, service_charge_cents, "
    "tax_cents, tip_cents, service_type, table_number, cashier_user_id, order_id, shift_id, "
    "payment_method) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr std::string_view kInsertSaleLineSql =
    "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents, modifiers) VALUES "
    "(?,?,?,?,?)";

}  // namespace

Result<std::optional<int64_t>> fetch_open_shift_id(db::Connection& conn, int64_t cashier_user_id) {
  QV_TRY(auto open, find_open_shift(conn, cashier_user_id));
  // No open shift is no error: the caller gets an empty id and stores the sale with no shift.
  if (!open) return std::optional<int64_t>{};
  return std::optional<int64_t>{open->id};
}

Result<int64_t> insert_sale(db::Connection& conn, const NewSale& s,
                            const std::vector<SaleItem>& lines) {
  const OrderTotals& t = s.totals;
  QV_CHECK(db::execute(conn, kInsertSaleSql,
                       {t.total_cents, t.subtotal_cents, t.discount_cents, t.service_charge_cents,
                        t.tax_cents, t.tip_cents, s.service_type, s.table_number, s.cashier_user_id,
                        s.order_id, s.shift_id, stored_text(s.payment_method)}));
  // Read at once, because inserting the lines would make the last row id a line's.
  const int64_t sale_id = conn.last_insert_rowid();
  QV_CHECK(insert_lines(conn, kInsertSaleLineSql, sale_id, lines));
  return sale_id;
}
