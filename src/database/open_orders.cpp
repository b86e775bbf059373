/*
 * Reads and writes orders that are not yet paid or cancelled. save_order rejects an empty cart.
 * store_order then checks the draft and writes the order row and its lines inside one immediate
 * transaction on its own connection, and a fresh connection reads the committed order back through
 * fetch_order. set_order_status and load_open_orders both answer with the full list of open orders
 * re-read from the file. Each write here carries a NOT IN ('paid','cancelled') guard.
 */
#include "database/open_orders.h"

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/order_record.h"
#include "database/shared_checks.h"
#include "models/sales.h"

namespace {

// When two orders have the same updated_at, the higher id comes first, so the list order stays
// stable.
constexpr std::string_view kOpenOrderIdsSql =
    "SELECT id FROM orders WHERE status NOT IN ('paid','cancelled') ORDER BY updated_at DESC, id "
    "DESC";
constexpr std::string_view kSetOrderStatusSql =
    "UPDATE orders SET status = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ? AND status NOT IN "
    "('paid','cancelled')";

constexpr std::string_view kNoLongerOpen = "Order is no longer open";

// Runs inside store_order's transaction, so the checks and the writes that follow share it. The
// first inactive menu item ends the check with that item's name, and later lines are not looked
// at.
Status check_draft(db::Connection& conn, const OrderDraft& d) {
  QV_CHECK(check_totals_and_discount(conn, d.cashier_user_id, d.totals));
  QV_CHECK(check_service_table(conn, d.service_type, d.table_number, d.order_id));
  for (const auto& line : d.lines) {
    QV_TRY(bool active, is_menu_item_active(conn, line.item.id));
    if (!active) return fail(fmt::format("{} is inactive", line.item.name));
  }
  return {};
}

// Each line at its own unit price, as the draft holds it.
std::vector<SaleItem> stored_lines(const std::vector<OrderLine>& lines) {
  std::vector<SaleItem> out;
  out.reserve(lines.size());
  for (const auto& line : lines)
    out.push_back({.menu_item_id = line.item.id,
                   .quantity = line.quantity,
                   .unit_price_cents = line.item.price_cents,
                   .modifiers = line.modifiers});
  return out;
}

// Checks and writes in one transaction; gives the order's id once committed.
Result<int64_t> store_order(const std::string& db_path, const OrderDraft& d) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  // The draft is checked after the transaction begins, so the checks and the writes run in the
  // same transaction.
  QV_CHECK(check_draft(conn, d));
  QV_TRY(int64_t order_id, write_order_row(conn, d.order_id,
                                           {.status = d.status,
                                            .service_type = d.service_type,
                                            .table_number = d.table_number,
                                            .cashier_user_id = d.cashier_user_id,
                                            .totals = d.totals},
                                           kNoLongerOpen));
  // For an existing order, write_order_row has already deleted the old lines. The draft's lines
  // therefore replace the old ones rather than add to them.
  QV_CHECK(insert_order_lines(conn, order_id, stored_lines(d.lines)));
  QV_CHECK(tx.commit());
  return order_id;
}

}  // namespace

Result<std::vector<Order>> load_open_orders(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto ids, db::query_all(conn, kOpenOrderIdsSql, {},
                                 [](const db::Row& r) { return r.get<int64_t>("id"); }));
  std::vector<Order> orders;
  orders.reserve(ids.size());
  for (int64_t id : ids) {
    // One fetch per id. A failure on any single order fails the whole list instead of returning
    // the others.
    QV_TRY(auto order, fetch_order(conn, id));
    orders.push_back(std::move(order));
  }
  return orders;
}

Result<Order> save_order(const std::string& db_path, const OrderDraft& draft) {
  // This is checked before any connection is opened, so an empty cart never reaches the database.
  if (draft.lines.empty()) return fail("An order must contain at least one menu item");
  QV_TRY(int64_t order_id, store_order(db_path, draft));
  QV_TRY(auto conn, db::connect(db_path));
  return fetch_order(conn, order_id);
}

Result<std::vector<Order>> set_order_status(const std::string& db_path, int64_t order_id,
                                            OrderStatus status) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(int64_t changed, db::execute(conn, kSetOrderStatusSql, {stored_text(status), order_id}));
  // Zero rows changed means the order is missing, paid or cancelled, and all three cases get the
  // same message.
  if (changed != 1) return fail(std::string(kNoLongerOpen));
  return load_open_orders(db_path);
}
