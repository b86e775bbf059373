#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/connection.h"
#include "models/enums.h"
#include "models/table_number.h"
#include "util/result.h"

struct OrderTotals;

// Checks shared by the order, sale, refund and shift operations. Each runs on the caller's
// connection, inside the caller's transaction where it has one.

// An active administrator's account as sign-in reads it: the username when it is a text, else
// none; the stored password when it is a text, else "", which no password matches.
struct ActiveAdministrator {
  int64_t id = 0;
  std::optional<std::string> username;
  std::string password_hash;
};

// Every active administrator, oldest first: the one reading of who is one, for the checks
// below and for a restore, which must leave one who can sign in.
Result<std::vector<ActiveAdministrator>> active_administrators(db::Connection& conn);

// Only an active administrator passes.
Status require_admin(db::Connection& conn, int64_t user_id);

// The table must exist and be free, or already hold the current order; a reserved table
// takes only the order already on it.
Status check_table_available(db::Connection& conn, TableNumber table_number,
                             std::optional<int64_t> current_order_id);

// A discount above the staff limit needs an active administrator as cashier.
Status check_discount_authorization(db::Connection& conn, int64_t cashier_user_id,
                                    int64_t subtotal_cents, int64_t discount_cents);

// The totals in range and their discount within what the cashier may give, as every order
// and sale written is checked.
Status check_totals_and_discount(db::Connection& conn, int64_t cashier_user_id,
                                 const OrderTotals& totals);

// The reports add every figure of every sale: totals that do not add up within 64 bits, as
// absurd figures typed past the app's own checks would not, are refused.
Status check_totals_in_range(const OrderTotals& totals);

// Dine-in needs a table that takes the order, as check_table_available decides; takeaway and
// delivery are never refused for a table, whatever table they carry.
Status check_service_table(db::Connection& conn, ServiceType service_type,
                           std::optional<TableNumber> table_number,
                           std::optional<int64_t> current_order_id);

// An item that no longer exists counts as inactive.
Result<bool> is_menu_item_active(db::Connection& conn, int64_t menu_item_id);
// A sale's line names its item by id: "menu item {} is inactive".
Status require_menu_item_active(db::Connection& conn, int64_t menu_item_id);
