/*
 * Merges, table moves and voids of open orders. Each public function checks its arguments first. A
 * private *_in_file helper then opens its own connection and an immediate transaction, re-checks
 * that the order is still open, writes the change and its audit row, and commits. Only after that
 * does the caller re-read the open orders. A failing step returns before tx.commit(), so the
 * change and its audit row are never committed apart.
 */
#include "database/order_changes.h"

#include <fmt/format.h>

#include <string_view>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/audit_log.h"
#include "database/initial_load.h"
#include "database/open_orders.h"
#include "database/order_record.h"
#include "database/shared_checks.h"
#include "models/orders.h"
#include "models/sales.h"
#include "util/text.h"

namespace {

constexpr std::string_view kOrderIsOpenSql =
    "SELECT EXISTS(SELECT 1 FROM orders WHERE id = ? AND status NOT IN ('paid','cancelled'))";
// When the target already has a line for the same menu item, the quantities are added and the
// source's modifiers replace the target's, while the target keeps its own unit price. Example:
// target 2 × 300 plus source 1 × 350 of that item gives 3 × 300.
constexpr std::string_view kMergeLineSql =
    "INSERT INTO order_items (order_id, menu_item_id, quantity, unit_price_cents, modifiers) "
    "VALUES (?, ?, ?, ?, ?) ON CONFLICT(order_id, menu_item_id) DO UPDATE SET quantity = "
    "order_items.quantity + excluded.quantity, modifiers = excluded.modifiers";
// Unlike the other writes, this one has no open-status guard. merge_in_file checked the source
// with require_open earlier in the same transaction.
constexpr std::string_view kCancelSourceSql =
    "UPDATE orders SET status = 'cancelled', updated_at = CURRENT_TIMESTAMP WHERE id = ?";
constexpr std::string_view kDiscountAndTipSql =
    "SELECT discount_cents, tip_cents FROM orders WHERE id=?";
constexpr std::string_view kOpenOrderTableSql =
    "SELECT table_number FROM orders WHERE id = ? AND status NOT IN ('paid','cancelled')";
constexpr std::string_view kMoveSql =
    "UPDATE orders SET table_number=?, updated_at=CURRENT_TIMESTAMP WHERE id=? AND status NOT IN "
    "('paid','cancelled')";
constexpr std::string_view kVoidSql =
    "UPDATE orders SET status='cancelled', cancellation_reason=?, cancelled_by=?, "
    "updated_at=CURRENT_TIMESTAMP WHERE id=? AND status NOT IN ('paid','cancelled')";

// EXISTS reads false both for a missing order and for a paid or cancelled one, so all three get
// the same message.
Status require_open(db::Connection& conn, int64_t order_id) {
  QV_TRY(bool open, db::query_value<bool>(conn, kOrderIsOpenSql, {order_id}));
  if (!open) return fail(fmt::format("Order #{} is no longer active", order_id));
  return {};
}

// The source's rows stay in order_items. Only copies of them reach the target, merged through
// kMergeLineSql.
Status move_lines(db::Connection& conn, int64_t source_order_id, int64_t target_order_id) {
  QV_TRY(auto lines, fetch_stored_lines(conn, source_order_id));
  return insert_lines(conn, kMergeLineSql, target_order_id, lines);
}

// The target's own discount and tip, kept through a merge.
Result<std::pair<int64_t, int64_t>> read_discount_and_tip(const db::Row& r) {
  QV_TRY(int64_t discount, r.get<int64_t>("discount_cents"));
  QV_TRY(int64_t tip, r.get<int64_t>("tip_cents"));
  return std::pair{discount, tip};
}

// The subtotal is summed again from the target's stored lines after the merge. Discount and tip
// are read back from the target's own row, so the source's discount and tip are not added.
Status recompute_target_totals(db::Connection& conn, int64_t target) {
  QV_TRY(int64_t subtotal, fetch_lines_subtotal(conn, target));
  QV_TRY(auto kept, db::query_one(conn, kDiscountAndTipSql, {target}, read_discount_and_tip));
  return write_order_totals(conn, target, subtotal, kept.first, kept.second);
}

Status merge_in_file(const std::string& db_path, int64_t source, int64_t target, int64_t actor) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  // Both orders are checked before any line moves. merge_orders has already refused a source equal
  // to the target.
  QV_CHECK(require_open(conn, source));
  QV_CHECK(require_open(conn, target));
  QV_CHECK(move_lines(conn, source, target));
  QV_CHECK(db::execute(conn, kCancelSourceSql, {source}));
  // Totals are recomputed only after the lines are merged, so the new subtotal includes the
  // source's lines.
  QV_CHECK(recompute_target_totals(conn, target));
  QV_CHECK(
      audit(conn, actor, "merge", "order", source, fmt::format("Merged into order #{}", target)));
  return tx.commit();
}

Status move_in_file(const std::string& db_path, int64_t order_id, TableNumber new_table,
                    int64_t actor) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  // The nested optional separates two cases: no row means the order is missing or closed, and a
  // row with a null table means the order has no table to move from.
  QV_TRY(auto row, db::query_optional(conn, kOpenOrderTableSql, {order_id}, [](const db::Row& r) {
           return r.get<std::optional<TableNumber>>("table_number");
         }));
  if (!row) return fail("Order is no longer active");
  if (!*row) return fail("Only dine-in orders can be moved to another table");
  const TableNumber old_table = **row;
  if (old_table == new_table) return fail("Choose a different table to move to");
  QV_CHECK(check_table_available(conn, new_table, std::nullopt));
  // The write carries its own open-status guard, so it yields 0 and fails here if the order is not
  // open when it runs.
  QV_TRY(int64_t changed, move_open_order(conn, order_id, new_table));
  if (changed != 1) return fail("Order is no longer available to move");
  QV_CHECK(audit(conn, actor, "transfer_table", "order", order_id,
                 fmt::format("Moved from table {} to table {}", old_table, new_table)));
  return tx.commit();
}

Status void_in_file(const std::string& db_path, const std::string& reason, int64_t order_id,
                    int64_t actor) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(require_admin(conn, actor));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  // The reason, the canceller and the new status go into one guarded update. Zero rows means the
  // order is missing, paid or cancelled.
  QV_TRY(int64_t changed, db::execute(conn, kVoidSql, {reason, actor, order_id}));
  if (changed != 1) return fail("Order is no longer available to void");
  QV_CHECK(audit(conn, actor, "void", "order", order_id, reason));
  return tx.commit();
}

}  // namespace

Result<int64_t> move_open_order(db::Connection& conn, int64_t order_id, TableNumber new_table) {
  return db::execute(conn, kMoveSql, {new_table, order_id});
}

Result<std::vector<Order>> merge_orders(const std::string& db_path, int64_t source_order_id,
                                        int64_t target_order_id, int64_t actor_user_id) {
  if (source_order_id == target_order_id) return fail("Choose two different orders to merge");
  QV_CHECK(merge_in_file(db_path, source_order_id, target_order_id, actor_user_id));
  return load_open_orders(db_path);
}

Result<std::vector<Order>> move_order(const std::string& db_path, int64_t order_id,
                                      TableNumber new_table, int64_t actor_user_id) {
  QV_CHECK(move_in_file(db_path, order_id, new_table, actor_user_id));
  return load_open_orders(db_path);
}

Result<std::vector<Order>> void_order(const std::string& db_path, std::string_view reason,
                                      int64_t order_id, int64_t actor_user_id) {
  // The trimmed reason is the one stored and audited. A reason made only of whitespace is refused
  // before any connection is opened.
  std::string trimmed = trim_white_space(reason);
  if (trimmed.empty()) return fail("A void reason is required");
  QV_CHECK(void_in_file(db_path, trimmed, order_id, actor_user_id));
  return load_open_orders(db_path);
}
