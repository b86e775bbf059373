/*
 * Reads and writes the orders and order_items tables on a connection the caller supplies, so
 * callers can run several of these in one transaction. fetch_order reads the order row into
 * OrderRow, whose columns are held as results, and then reads the lines joined with the menu. Only
 * after that does it build the Order, so a bad column surfaces after the lines query. On the write
 * side, write_order_row comes first, then insert_order_lines writes the lines. write_order_totals
 * computes the money columns with the current financial settings.
 */
#include "database/order_record.h"

#include <string>
#include <vector>

#include "database/access/statement.h"
#include "database/initial_load.h"
#include "database/shared_checks.h"
#include "models/menu.h"
#include "models/order_totals.h"
#include "models/sales.h"
#include "models/settings.h"

namespace {

constexpr std::string_view kOrderSql =
    "SELECT id, status, service_type, table_number, subtotal_cents, discount_cents, "
    "service_charge_cents, tax_cents, tip_cents, total_cents, updated_at FROM orders WHERE id = ?";
// These are inner joins, so a line appears only while its menu item and that item's category
// exist. Name, category and status come from the menu as it is now, while the price comes from the
// line.
constexpr std::string_view kOrderLinesSql =
    "SELECT m.id, m.name, m.category_id, c.name AS category, oi.unit_price_cents, m.status, "
    "oi.quantity, oi.modifiers FROM order_items oi JOIN menu_items m ON m.id = oi.menu_item_id "
    "JOIN menu_categories c ON c.id = m.category_id WHERE oi.order_id = ? ORDER BY m.name";

constexpr std::string_view kStoredLinesSql =
    "SELECT menu_item_id, quantity, unit_price_cents, modifiers FROM order_items WHERE order_id "
    "= ?";
// COALESCE turns the NULL sum of an order with no lines into 0. Example: lines of 2 × 450 and 1 ×
// 300 give 1200.
constexpr std::string_view kLinesSubtotalSql =
    "SELECT COALESCE(SUM(quantity*unit_price_cents),0) FROM order_items WHERE order_id=?";
// The status guard makes this update change 0 rows for a paid, cancelled or missing order, and
// write_order_row turns that into its no_longer_open failure.
constexpr std::string_view kUpdateOpenOrderSql =
    "UPDATE orders SET status=?, service_type=?, table_number=?, cashier_user_id=?, "
    "subtotal_cents=?, discount_cents=?, service_charge_cents=?, tax_cents=?, tip_cents=?, "
    "total_cents=?, updated_at=CURRENT_TIMESTAMP WHERE id=? AND status NOT IN ('paid','cancelled')";
constexpr std::string_view kDeleteOrderLinesSql = "DELETE FROM order_items WHERE order_id = ?";
constexpr std::string_view kInsertOrderSql =
    "INSERT INTO orders (status, service_type, table_number, cashier_user_id, subtotal_cents, "
    "discount_cents, service_charge_cents, tax_cents, tip_cents, total_cents) VALUES (?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?)";
constexpr std::string_view kInsertOrderLineSql =
    "INSERT INTO order_items (order_id, menu_item_id, quantity, unit_price_cents, modifiers) "
    "VALUES (?, ?, ?, ?, ?)";
// This update has no status guard, so totals are written whatever the order's status.
constexpr std::string_view kWriteTotalsSql =
    "UPDATE orders SET subtotal_cents=?, discount_cents=?, service_charge_cents=?, tax_cents=?, "
    "tip_cents=?, total_cents=?, updated_at=CURRENT_TIMESTAMP WHERE id=?";

// The order row as read by its query. Its values are taken, and fail, only after the
// order's lines are read, field by field in the record's order.
struct OrderRow {
  int64_t id = 0;
  Result<std::string> status, service_type;
  Result<std::optional<TableNumber>> table_number;
  Result<int64_t> subtotal, discount, service_charge, tax, tip, total;
  Result<std::string> updated_at;
};

Result<OrderRow> read_order_row(const db::Row& r) {
  OrderRow row{.id = 0,
               .status = r.get<std::string>("status"),
               .service_type = r.get<std::string>("service_type"),
               .table_number = r.get<std::optional<TableNumber>>("table_number"),
               .subtotal = r.get<int64_t>("subtotal_cents"),
               .discount = r.get<int64_t>("discount_cents"),
               .service_charge = r.get<int64_t>("service_charge_cents"),
               .tax = r.get<int64_t>("tax_cents"),
               .tip = r.get<int64_t>("tip_cents"),
               .total = r.get<int64_t>("total_cents"),
               .updated_at = r.get<std::string>("updated_at")};
  // Only a failure to read id stops this read at once. The other columns wait in their results
  // until order_from_row takes them.
  QV_TRY(row.id, r.get<int64_t>("id"));
  return row;
}

// Takes the held columns in the record's order, so the first bad one is the failure reported.
// Status or service-type text that does not parse fails with its own message instead of falling
// back to a default.
Result<Order> order_from_row(OrderRow row, std::vector<OrderLine> lines) {
  Order o;
  o.id = row.id;
  QV_TRY(std::string status, std::move(row.status));
  const auto parsed_status = read_order_status(status);
  if (!parsed_status) return fail("Invalid order status");
  o.status = *parsed_status;
  QV_TRY(std::string service_type, std::move(row.service_type));
  const auto parsed_service = read_service_type(service_type);
  if (!parsed_service) return fail("Invalid service type");
  o.service_type = *parsed_service;
  QV_TRY(o.table_number, std::move(row.table_number));
  QV_TRY(o.totals.subtotal_cents, row.subtotal);
  QV_TRY(o.totals.discount_cents, row.discount);
  QV_TRY(o.totals.service_charge_cents, row.service_charge);
  QV_TRY(o.totals.tax_cents, row.tax);
  QV_TRY(o.totals.tip_cents, row.tip);
  QV_TRY(o.totals.total_cents, row.total);
  QV_TRY(o.updated_at, std::move(row.updated_at));
  o.lines = std::move(lines);
  return o;
}

Result<SaleItem> read_stored_line(const db::Row& r) {
  SaleItem l;
  QV_TRY(l.menu_item_id, r.get<int64_t>("menu_item_id"));
  QV_TRY(l.quantity, r.get<int64_t>("quantity"));
  QV_TRY(l.unit_price_cents, r.get<int64_t>("unit_price_cents"));
  QV_TRY(l.modifiers, r.get<std::string>("modifiers"));
  return l;
}

}  // namespace

Result<OrderLine> read_order_line(const db::Row& r) {
  OrderLine line;
  MenuItem& item = line.item;
  QV_TRY(item.id, r.get<int64_t>("id"));
  QV_TRY(item.name, r.get<std::string>("name"));
  QV_TRY(item.category_id, r.get<int64_t>("category_id"));
  QV_TRY(item.category, r.get<std::string>("category"));
  QV_TRY(item.price_cents, r.get<int64_t>("unit_price_cents"));
  QV_TRY(std::string status, r.get<std::string>("status"));
  // Unlike the order's status in order_from_row, the menu item's status is assigned as returned,
  // with no failure check here.
  item.status = read_menu_item_status(status);
  // Quantity is read as uint32_t here, while read_stored_line reads the same column as int64_t.
  QV_TRY(line.quantity, r.get<uint32_t>("quantity"));
  QV_TRY(line.modifiers, r.get<std::string>("modifiers"));
  return line;
}

Result<Order> fetch_order(db::Connection& conn, int64_t order_id) {
  // query_optional separates a missing order from a read error, and only a missing order gives
  // "Order was not found".
  QV_TRY(auto found, db::query_optional(conn, kOrderSql, {order_id}, read_order_row));
  if (!found) return fail("Order was not found");
  QV_TRY(auto lines, db::query_all(conn, kOrderLinesSql, {order_id}, read_order_line));
  return order_from_row(std::move(*found), std::move(lines));
}

Result<std::vector<SaleItem>> fetch_stored_lines(db::Connection& conn, int64_t order_id) {
  return db::query_all(conn, kStoredLinesSql, {order_id}, read_stored_line);
}

Result<int64_t> fetch_lines_subtotal(db::Connection& conn, int64_t order_id) {
  return db::query_value<int64_t>(conn, kLinesSubtotalSql, {order_id});
}

Result<int64_t> write_order_row(db::Connection& conn, std::optional<int64_t> order_id,
                                const OrderColumns& columns, std::string_view no_longer_open) {
  const OrderTotals& t = columns.totals;
  // These are ten values in the column order that both kInsertOrderSql and kUpdateOpenOrderSql
  // list.
  db::Params values{stored_text(columns.status),
                    stored_text(columns.service_type),
                    columns.table_number,
                    columns.cashier_user_id,
                    t.subtotal_cents,
                    t.discount_cents,
                    t.service_charge_cents,
                    t.tax_cents,
                    t.tip_cents,
                    t.total_cents};
  if (!order_id) {
    QV_CHECK(db::execute(conn, kInsertOrderSql, values));
    // The id comes from the connection's last insert, so no other insert may run on conn between
    // the execute and this read.
    return conn.last_insert_rowid();
  }
  // The id is appended last to fill the update's WHERE id=?, the eleventh placeholder.
  values.emplace_back(*order_id);
  QV_TRY(int64_t changed, db::execute(conn, kUpdateOpenOrderSql, values));
  if (changed != 1) return fail(std::string(no_longer_open));
  // Lines are deleted only after the guarded update has changed the row, so a closed order's lines
  // are not touched. The caller writes the new lines.
  QV_CHECK(db::execute(conn, kDeleteOrderLinesSql, {*order_id}));
  return *order_id;
}

Status write_order_totals(db::Connection& conn, int64_t order_id, int64_t subtotal_cents,
                          int64_t discount_cents, int64_t tip_cents) {
  // Settings are read on the caller's connection, inside its transaction where it has one.
  QV_TRY(auto settings, fetch_financial_settings(conn));
  const auto totals = compute_totals(subtotal_cents, discount_cents, tip_cents, settings);
  // An empty result from compute_totals is reported as out of range, and nothing is written in
  // that case.
  if (!totals) return fail(std::string(kTotalsOutOfRange));
  const OrderTotals& t = *totals;
  QV_CHECK(db::execute(conn, kWriteTotalsSql,
                       {t.subtotal_cents, t.discount_cents, t.service_charge_cents, t.tax_cents,
                        t.tip_cents, t.total_cents, order_id}));
  return {};
}

Status insert_lines(db::Connection& conn, std::string_view sql, int64_t owner_id,
                    const std::vector<SaleItem>& lines) {
  // The statement is prepared once. Each line binds, runs and resets, and the reset lets the next
  // line bind again. An empty list writes nothing and succeeds.
  QV_TRY(auto stmt, db::Statement::prepare(conn, sql));
  for (const auto& line : lines) {
    QV_CHECK(stmt.bind_all(
        {owner_id, line.menu_item_id, line.quantity, line.unit_price_cents, line.modifiers}));
    QV_CHECK(stmt.run());
    QV_CHECK(stmt.reset());
  }
  return {};
}

Status insert_order_lines(db::Connection& conn, int64_t order_id,
                          const std::vector<SaleItem>& lines) {
  return insert_lines(conn, kInsertOrderLineSql, order_id, lines);
}
