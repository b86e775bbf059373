#include "app/orders/refund_tasks.h"

#include <utility>

#include "app/job_task.h"
#include "app/message.h"
#include "database/refunds.h"

ui::Task<Message> record_refund_task(std::string db_path, RefundRequest request) {
  return job_task(
      [db_path = std::move(db_path), request = std::move(request)] {
        return record_refund(db_path, request.sale_id, request.amount_cents, request.method,
                             request.reason, request.actor_user_id);
      },
      [](Status result) { return Message::RefundDone{std::move(result)}; });
}
