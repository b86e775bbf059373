#include "app/orders/checkout_task.h"

#include <utility>

ui::Task<Message> checkout_task(std::string db_path, CheckoutRequest request, Receipt receipt) {
  return ui::Task<Message>::perform(
      [db_path = std::move(db_path), request = std::move(request)] {
        return checkout(db_path, request);
      },
      [receipt = std::move(receipt)](Result<int64_t> result) {
        return Message::CheckoutDone{receipt, std::move(result)};
      });
}
