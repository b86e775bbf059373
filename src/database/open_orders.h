#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/enums.h"
#include "models/orders.h"
#include "models/table_number.h"
#include "util/result.h"

// Open orders: held, in the kitchen, ready or in billing. Paid and cancelled are final, and
// no operation here changes an order that reached them.

// The cart as the point-of-sale screen holds it when it is held or sent to the kitchen.
struct OrderDraft {
  std::optional<int64_t> order_id;  // the held order loaded in the cart
  OrderStatus status = OrderStatus::Open;
  ServiceType service_type = ServiceType::DineIn;
  std::optional<TableNumber> table_number;
  int64_t cashier_user_id = 0;
  std::vector<OrderLine> lines;
  OrderTotals totals;  // stored as given
};

// Every open order, newest change first.
Result<std::vector<Order>> load_open_orders(const std::string& db_path);

// The saved order as read back after the commit.
Result<Order> save_order(const std::string& db_path, const OrderDraft& draft);

// The open orders after the change.
Result<std::vector<Order>> set_order_status(const std::string& db_path, int64_t order_id,
                                            OrderStatus status);
