/*
 * Splits part of an open order off into a sale of its own. In one immediate transaction it
 * confirms the order is still open, that the screen's cart matches the stored lines, and that the
 * totals and discount pass. It then takes each split line off the order and inserts a sale in the
 * cashier's open shift, carrying the order's stored service type and table. Finally it either
 * closes the order as paid or rewrites its totals for what remains, and audits the split. Only
 * after commit are the open orders reloaded on a new connection and returned with the sale id.
 */
#include "database/split_checkout.h"

#include <fmt/format.h>

#include <string_view>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/audit_log.h"
#include "database/open_orders.h"
#include "database/order_record.h"
#include "database/sale_writing.h"
#include "database/shared_checks.h"
#include "models/line_match.h"
#include "util/money.h"

namespace {

constexpr std::string_view kOpenOrderSql =
    "SELECT service_type, table_number FROM orders WHERE id=? AND status NOT IN "
    "('paid','cancelled')";
constexpr std::string_view kLineQuantitySql =
    "SELECT quantity FROM order_items WHERE order_id=? AND menu_item_id=?";
constexpr std::string_view kDeleteLineSql =
    "DELETE FROM order_items WHERE order_id=? AND menu_item_id=?";
constexpr std::string_view kReduceLineSql =
    "UPDATE order_items SET quantity = quantity - ? WHERE order_id=? AND menu_item_id=?";
constexpr std::string_view kAnyLineLeftSql =
    "SELECT EXISTS(SELECT 1 FROM order_items WHERE order_id=?)";
// Every figure is zeroed because each line has now gone into a sale.
constexpr std::string_view kCloseAsPaidSql =
    "UPDATE orders SET status='paid', subtotal_cents=0, discount_cents=0, "
    "service_charge_cents=0, tax_cents=0, tip_cents=0, total_cents=0, "
    "updated_at=CURRENT_TIMESTAMP WHERE id=?";

// The order as stored: the sale copies its service type and table, never the screen's.
struct OrderPlace {
  std::string service_type;
  std::optional<TableNumber> table_number;
};

Result<OrderPlace> read_place(const db::Row& r) {
  OrderPlace p;
  QV_TRY(p.service_type, r.get<std::string>("service_type"));
  QV_TRY(p.table_number, r.get<std::optional<TableNumber>>("table_number"));
  return p;
}

// This comparison runs before anything is removed, so a cart changed on screen but not saved
// refuses the split with the order untouched.
Status require_cart_as_stored(db::Connection& conn, const SplitCheckoutRequest& req) {
  QV_TRY(auto stored, fetch_stored_lines(conn, req.order_id));
  if (!same_lines(std::move(stored), req.cart_lines))
    return fail(std::string(kUnsavedCartSplitRefusal));
  return {};
}

Status take_off_order(db::Connection& conn, int64_t order_id, const SaleItem& line) {
  // A split line whose menu item is no longer active refuses the whole split.
  QV_CHECK(require_menu_item_active(conn, line.menu_item_id));
  QV_TRY(auto remaining,
         db::query_optional(conn, kLineQuantitySql, {order_id, line.menu_item_id},
                            [](const db::Row& r) { return r.get<int64_t>("quantity"); }));
  if (!remaining) return fail("Item is no longer part of this order");
  // With 3 remaining, a quantity of 3 deletes the line and 2 leaves 1; 0 or 4 is refused.
  if (line.quantity < 1 || line.quantity > *remaining)
    return fail("Cannot split more than the remaining quantity");
  if (line.quantity == *remaining)
    QV_CHECK(db::execute(conn, kDeleteLineSql, {order_id, line.menu_item_id}));
  else
    QV_CHECK(db::execute(conn, kReduceLineSql, {line.quantity, order_id, line.menu_item_id}));
  return {};
}

Result<int64_t> insert_split_sale(db::Connection& conn, const SplitCheckoutRequest& req,
                                  OrderPlace place) {
  // The sale belongs to the cashier's open shift, as fetch_open_shift_id reads it on this
  // connection.
  QV_TRY(auto shift_id, fetch_open_shift_id(conn, req.cashier_user_id));
  // The sale takes the request's totals and lines, and the order's stored service type and table.
  return insert_sale(conn,
                     {.totals = req.totals,
                      .service_type = std::move(place.service_type),
                      .table_number = place.table_number,
                      .cashier_user_id = req.cashier_user_id,
                      .order_id = req.order_id,
                      .shift_id = shift_id,
                      .payment_method = req.payment_method},
                     req.lines);
}

// What is left keeps the order open with no discount and no tip, even a line given away at no
// price: it was rung up and is not in any sale. No line left closes the order as paid.
Status settle_remainder(db::Connection& conn, int64_t order_id) {
  // This runs after every take-off, so it sees only the lines still on the order.
  QV_TRY(bool any_left, db::query_value<bool>(conn, kAnyLineLeftSql, {order_id}));
  if (!any_left) {
    QV_CHECK(db::execute(conn, kCloseAsPaidSql, {order_id}));
    return {};
  }
  // The subtotal is recomputed from the lines still stored, not taken from the request.
  QV_TRY(int64_t subtotal, fetch_lines_subtotal(conn, order_id));
  return write_order_totals(conn, order_id, subtotal, 0, 0);
}

Result<int64_t> split_in_file(const std::string& db_path, const SplitCheckoutRequest& req) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  // Service type and table are read from the stored order, which must still be neither paid nor
  // cancelled.
  QV_TRY(auto place, db::query_optional(conn, kOpenOrderSql, {req.order_id}, read_place));
  if (!place) return fail("Order is no longer active");
  QV_CHECK(require_cart_as_stored(conn, req));
  QV_CHECK(check_totals_and_discount(conn, req.cashier_user_id, req.totals));
  // A refused line returns before commit, so take-offs made for earlier lines are never committed.
  for (const auto& line : req.lines) QV_CHECK(take_off_order(conn, req.order_id, line));
  // The sale is inserted only after every line has been taken off the order.
  QV_TRY(int64_t sale_id, insert_split_sale(conn, req, *place));
  QV_CHECK(settle_remainder(conn, req.order_id));
  QV_CHECK(audit(
      conn, req.cashier_user_id, "split_checkout", "order", req.order_id,
      fmt::format("Split sale #{} for {}", sale_id, format_cents_plain(req.totals.total_cents))));
  QV_CHECK(tx.commit());
  return sale_id;
}

}  // namespace

Result<std::pair<int64_t, std::vector<Order>>> split_checkout(const std::string& db_path,
                                                              const SplitCheckoutRequest& req) {
  // An empty selection is refused before the file is opened.
  if (req.lines.empty()) return fail("Select at least one item to split off");
  // The split commits on its own connection before load_open_orders reads the file again.
  QV_TRY(int64_t sale_id, split_in_file(db_path, req));
  QV_TRY(auto open_orders, load_open_orders(db_path));
  return std::pair{sale_id, std::move(open_orders)};
}
