#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "database/access/connection.h"
#include "database/access/row.h"
#include "models/enums.h"
#include "models/orders.h"
#include "models/table_number.h"
#include "util/result.h"

struct SaleItem;

// Any order, open or not, with its lines by menu item name, read on the caller's
// connection (inside its transaction where it has one).
Result<Order> fetch_order(db::Connection& conn, int64_t order_id);

// One line of an order or a sale: the menu item's current name, category and status with the
// line's own price, quantity and modifiers (columns id, name, category_id, category,
// unit_price_cents, status, quantity, modifiers).
Result<OrderLine> read_order_line(const db::Row& r);

// An order's lines as stored, in no particular order.
Result<std::vector<SaleItem>> fetch_stored_lines(db::Connection& conn, int64_t order_id);

// What an order's stored lines add up to (quantity times their own unit price).
Result<int64_t> fetch_lines_subtotal(db::Connection& conn, int64_t order_id);

// An order row's own columns as holding an order and paying for it write them.
struct OrderColumns {
  OrderStatus status = OrderStatus::Open;
  ServiceType service_type = ServiceType::DineIn;
  std::optional<TableNumber> table_number;
  int64_t cashier_user_id = 0;
  OrderTotals totals;
};

// A new order row, or the given order rewritten while it is still open, its lines removed for
// the caller to write again; gives the order's id. An order closed meanwhile fails with
// `no_longer_open`.
Result<int64_t> write_order_row(db::Connection& conn, std::optional<int64_t> order_id,
                                const OrderColumns& columns, std::string_view no_longer_open);

// The order's six money columns from the subtotal, discount and tip with the settings in
// force; the order's status is left as it is.
Status write_order_totals(db::Connection& conn, int64_t order_id, int64_t subtotal_cents,
                          int64_t discount_cents, int64_t tip_cents);

// One statement run for every line in the order given, bound as (owner id, menu_item_id,
// quantity, unit_price_cents, modifiers): the five columns order lines and sale lines share.
Status insert_lines(db::Connection& conn, std::string_view sql, int64_t owner_id,
                    const std::vector<SaleItem>& lines);

// The order's lines as given, once write_order_row has written its row.
Status insert_order_lines(db::Connection& conn, int64_t order_id,
                          const std::vector<SaleItem>& lines);
