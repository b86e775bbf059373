#include "app/orders/order_tasks.h"

#include <utility>
#include <vector>

#include "database/open_orders.h"

ui::Task<Message> load_open_orders_task(std::string db_path) {
  return ui::Task<Message>::perform(
      [db_path = std::move(db_path)] { return load_open_orders(db_path); },
      [](Result<std::vector<Order>> result) {
        return Message::OpenOrdersLoaded{std::move(result)};
      });
}
