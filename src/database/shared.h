#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/mod.h"
#include "models/records.h"
#include "util/result.h"

// Checks and reads shared by the order, sale, refund, shift and receipt operations. Each runs
// on the caller's connection, inside the caller's transaction where it has one.

// One insert-only row of the audit log; an actor that names no user fails.
Status audit(db::Connection& conn, int64_t actor_user_id, std::string_view action,
             std::string_view entity_type, int64_t entity_id, std::string_view details);

// Only an active administrator passes.
Status require_admin(db::Connection& conn, int64_t user_id);

// One line of an order or a sale: the menu item's current name, category and status with the
// line's own price, quantity and modifiers (columns id, name, category_id, category,
// unit_price_cents, status, quantity, modifiers).
Result<OrderLine> read_order_line(const db::Row& r);

// The columns a sale's list row shares with the report's recent sales: id, total_cents,
// service_type, table_number, cashier, payment_method (as its display label), created_at.
template <class Sale>
Status read_sale_columns(const db::Row& r, Sale& s) {
  QV_TRY(s.id, r.get<int64_t>("id"));
  QV_TRY(s.total_cents, r.get<int64_t>("total_cents"));
  QV_TRY(s.service_type, r.get<std::string>("service_type"));
  QV_TRY(s.table_number, r.get<std::optional<TableNumber>>("table_number"));
  QV_TRY(s.cashier, r.get<std::string>("cashier"));
  QV_TRY(std::string method, r.get<std::string>("payment_method"));
  s.payment_method = payment_method_display(method);
  QV_TRY(s.created_at, r.get<std::string>("created_at"));
  return {};
}

// Any order, open or not, with its lines by menu item name.
Result<Order> load_order(db::Connection& conn, int64_t order_id);

// The table must exist and be free, or already hold the current order; a reserved table
// takes only the order already on it.
Status check_table_available(db::Connection& conn, TableNumber table_number,
                             std::optional<int64_t> current_order_id);

// A discount above the staff limit needs an active administrator as cashier.
Status check_discount_authorization(db::Connection& conn, int64_t cashier_user_id,
                                    int64_t subtotal_cents, int64_t discount_cents);
