/*
 * Holds the database checks that the order, sale, refund and shift operations share, each one run
 * on the caller's connection. Who counts as an administrator is decided in one place.
 * active_administrators reads the active admin rows, and both require_admin and the discount check
 * go through is_active_admin, which scans that list for the id. Each check returns an empty Status
 * when it passes and a message when it refuses.
 */
#include "database/shared_checks.h"

#include "database/access/statement.h"
#include "models/order_totals.h"
#include "models/orders.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The role and status are bound as the program stores them, and read exactly.
constexpr std::string_view kActiveAdministratorsSql =
    "SELECT id, CASE WHEN typeof(username) = 'text' THEN username END AS username, CASE WHEN "
    "typeof(password_hash) = 'text' THEN password_hash ELSE '' END AS password_hash FROM users "
    "WHERE role = ? AND status = ? ORDER BY id";
constexpr std::string_view kTableReservedSql =
    "SELECT reserved FROM restaurant_tables WHERE number = ?";
constexpr std::string_view kOpenOrderOnTableSql =
    "SELECT id FROM orders WHERE table_number = ? AND status NOT IN ('paid','cancelled') LIMIT 1";
constexpr std::string_view kMenuItemActiveSql =
    "SELECT EXISTS(SELECT 1 FROM menu_items WHERE id = ? AND status = 'active')";
constexpr std::string_view kStaffDiscountLimitSql =
    "SELECT staff_discount_limit_bps FROM financial_settings WHERE id=1";

// An id found in no row, including one for no user at all, gives false rather than an error.
Result<bool> is_active_admin(db::Connection& conn, int64_t user_id) {
  QV_TRY(auto admins, active_administrators(conn));
  return std::ranges::any_of(admins, [&](const ActiveAdministrator& a) { return a.id == user_id; });
}

}  // namespace

Result<std::vector<ActiveAdministrator>> active_administrators(db::Connection& conn) {
  // Role and status are bound through stored_text, so the query compares against the exact stored
  // text.
  return db::query_all(conn, kActiveAdministratorsSql,
                       {stored_text(UserRole::Admin), stored_text(UserStatus::Active)},
                       [](const db::Row& r) -> Result<ActiveAdministrator> {
                         ActiveAdministrator a;
                         QV_TRY(a.id, r.get<int64_t>("id"));
                         // The CASE in the query yields NULL for a username that is not text,
                         // which arrives here as none.
                         QV_TRY(a.username, r.get<std::optional<std::string>>("username"));
                         QV_TRY(a.password_hash, r.get<std::string>("password_hash"));
                         return a;
                       });
}

Status require_admin(db::Connection& conn, int64_t user_id) {
  QV_TRY(bool admin, is_active_admin(conn, user_id));
  if (!admin) return fail("Administrator authorization is required");
  return {};
}

Status check_table_available(db::Connection& conn, TableNumber table_number,
                             std::optional<int64_t> current_order_id) {
  // No row means the table number does not exist; otherwise the value is the table's reserved
  // flag.
  QV_TRY(auto reserved, db::query_optional(conn, kTableReservedSql, {table_number},
                                           [](const db::Row& r) { return r.get<bool>(0); }));
  if (!reserved) return fail(fmt::format("Table {} does not exist", table_number));
  // Any order on the table that is neither paid nor cancelled holds it; LIMIT 1 takes just one
  // such order.
  QV_TRY(auto open_order, db::query_optional(conn, kOpenOrderOnTableSql, {table_number},
                                             [](const db::Row& r) { return r.get<int64_t>(0); }));
  if (open_order) {
    // A current_order_id of none never equals a found id, so a new order is always refused from an
    // occupied table.
    if (current_order_id == open_order) return {};
    return fail(fmt::format("Table {} is already occupied", table_number));
  }
  // The reserved flag is reached only when no open order holds the table. A reserved table that
  // already holds the current order has passed at the line above.
  if (*reserved) return fail(fmt::format("Table {} is reserved", table_number));
  return {};
}

Status check_discount_authorization(db::Connection& conn, int64_t cashier_user_id,
                                    int64_t subtotal_cents, int64_t discount_cents) {
  // A discount that even a limit of 0% allows needs no settings read.
  if (within_staff_discount_limit(subtotal_cents, discount_cents, 0)) return {};
  // The limit comes from the single financial_settings row, id 1, in basis points.
  QV_TRY(int64_t limit_bps, db::query_value<int64_t>(conn, kStaffDiscountLimitSql));
  if (within_staff_discount_limit(subtotal_cents, discount_cents, limit_bps)) return {};
  // Only when the discount exceeds the stored limit does the cashier's account decide.
  QV_TRY(bool admin, is_active_admin(conn, cashier_user_id));
  if (!admin) return fail(std::string(kDiscountNeedsAdministrator));
  return {};
}

Status check_totals_and_discount(db::Connection& conn, int64_t cashier_user_id,
                                 const OrderTotals& totals) {
  // Range is checked first, so the discount check never sees figures whose sum overflows.
  QV_CHECK(check_totals_in_range(totals));
  return check_discount_authorization(conn, cashier_user_id, totals.subtotal_cents,
                                      totals.discount_cents);
}

Status check_totals_in_range(const OrderTotals& t) {
  // Summing absolute values in 128 bits cannot overflow: six figures of at most 2^63 each stay far
  // below the wide type's range. Negating in the wide type keeps INT64_MIN exact at 2^63.
  __extension__ using Wide = __int128;
  Wide sum = 0;
  for (int64_t figure : {t.subtotal_cents, t.discount_cents, t.service_charge_cents, t.tax_cents,
                         t.tip_cents, t.total_cents})
    sum += figure < 0 ? -Wide{figure} : Wide{figure};
  // For example, a subtotal of INT64_MAX with a tip of 1 sums to INT64_MAX + 1 and is refused,
  // even though each figure alone fits.
  if (sum > INT64_MAX) return fail(std::string(kTotalsOutOfRange));
  return {};
}

Status check_service_table(db::Connection& conn, ServiceType service_type,
                           std::optional<TableNumber> table_number,
                           std::optional<int64_t> current_order_id) {
  // Takeaway and delivery pass at once, even with a table number set.
  if (service_type != ServiceType::DineIn) return {};
  if (!table_number) return fail("Select a table for dine-in service");
  return check_table_available(conn, *table_number, current_order_id);
}

Result<bool> is_menu_item_active(db::Connection& conn, int64_t menu_item_id) {
  // EXISTS returns a row of 0 or 1 even when no item has that id, so query_value always has a
  // value to read.
  return db::query_value<bool>(conn, kMenuItemActiveSql, {menu_item_id});
}

Status require_menu_item_active(db::Connection& conn, int64_t menu_item_id) {
  QV_TRY(bool active, is_menu_item_active(conn, menu_item_id));
  if (!active) return fail(fmt::format("menu item {} is inactive", menu_item_id));
  return {};
}
