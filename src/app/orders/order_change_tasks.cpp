#include "app/orders/order_change_tasks.h"

#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "database/order_changes.h"

ui::Task<Message> merge_orders_task(std::string db_path, int64_t source_order_id,
                                    int64_t target_order_id, int64_t actor_user_id) {
  return job_task(
      [db_path = std::move(db_path), source_order_id, target_order_id, actor_user_id] {
        return merge_orders(db_path, source_order_id, target_order_id, actor_user_id);
      },
      [](Result<std::vector<Order>> result) {
        return Message::OpenOrdersChanged{std::move(result)};
      });
}

ui::Task<Message> move_order_task(std::string db_path, int64_t order_id, TableNumber new_table,
                                  int64_t actor_user_id) {
  return job_task(
      [db_path = std::move(db_path), order_id, new_table, actor_user_id] {
        return move_order(db_path, order_id, new_table, actor_user_id);
      },
      [](Result<std::vector<Order>> result) {
        return Message::OpenOrdersChanged{std::move(result)};
      });
}

ui::Task<Message> void_order_task(std::string db_path, std::string reason, int64_t order_id,
                                  int64_t actor_user_id) {
  return job_task([db_path = std::move(db_path), reason = std::move(reason), order_id,
                   actor_user_id] { return void_order(db_path, reason, order_id, actor_user_id); },
                  [order_id](Result<std::vector<Order>> result) {
                    return Message::OrderVoided{std::move(result), order_id};
                  });
}

ui::Task<Message> split_checkout_task(std::string db_path, SplitCheckoutRequest request,
                                      Receipt receipt) {
  const int64_t order_id = request.order_id;
  return job_task([db_path = std::move(db_path),
                   request = std::move(request)] { return split_checkout(db_path, request); },
                  [receipt = std::move(receipt),
                   order_id](Result<std::pair<int64_t, std::vector<Order>>> result) {
                    return Message::SplitCheckoutDone{std::move(result), receipt, order_id};
                  });
}
