#pragma once

#include <cstdint>

#include "database/access/connection.h"
#include "database/access/row.h"
#include "models/records.h"
#include "util/result.h"

// Any order, open or not, with its lines by menu item name, read on the caller's
// connection (inside its transaction where it has one).
Result<Order> fetch_order(db::Connection& conn, int64_t order_id);

// One line of an order or a sale: the menu item's current name, category and status with the
// line's own price, quantity and modifiers (columns id, name, category_id, category,
// unit_price_cents, status, quantity, modifiers).
Result<OrderLine> read_order_line(const db::Row& r);

// What an order's stored lines add up to (quantity times their own unit price).
Result<int64_t> fetch_lines_subtotal(db::Connection& conn, int64_t order_id);

// The order's six money columns from the subtotal, discount and tip with the settings in
// force; the order's status is left as it is.
Status write_order_totals(db::Connection& conn, int64_t order_id, int64_t subtotal_cents,
                          int64_t discount_cents, int64_t tip_cents);
