#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/connection.h"
#include "models/table_number.h"
#include "util/result.h"

struct Order;

// Changes to open orders from the list of active orders. Each is one transaction with its
// audit row and gives the open orders as read after the commit.

// Every line of the source joins the target, whose totals are recomputed; the source is
// cancelled and keeps its own lines.
Result<std::vector<Order>> merge_orders(const std::string& db_path, int64_t source_order_id,
                                        int64_t target_order_id, int64_t actor_user_id);

// A dine-in order to another free table.
Result<std::vector<Order>> move_order(const std::string& db_path, int64_t order_id,
                                      TableNumber new_table, int64_t actor_user_id);

// Cancels an open order; only an active administrator may, and only with a reason.
Result<std::vector<Order>> void_order(const std::string& db_path, std::string_view reason,
                                      int64_t order_id, int64_t actor_user_id);

// The move's own write, on the caller's connection: how many open orders it moved (0 or 1). It
// refuses a paid or cancelled order by itself, whatever was read before it.
Result<int64_t> move_open_order(db::Connection& conn, int64_t order_id, TableNumber new_table);
