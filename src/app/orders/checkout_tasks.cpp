#include "app/orders/checkout_tasks.h"

#include <utility>

#include "app/job_task.h"
#include "app/message.h"

ui::Task<Message> checkout_task(std::string db_path, CheckoutRequest request, Receipt receipt) {
  const std::optional<int64_t> order_id = request.active_order_id;
  return job_task([db_path = std::move(db_path),
                   request = std::move(request)] { return checkout(db_path, request); },
                  [receipt = std::move(receipt), order_id](Result<int64_t> result) {
                    return Message::CheckoutDone{receipt, std::move(result), order_id};
                  });
}
