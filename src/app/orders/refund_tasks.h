#pragma once

#include <cstdint>
#include <string>

#include "app/message_fwd.h"
#include "models/enums.h"
#include "ui/task.h"

// A refund as the refund dialog confirms it; the store trims the reason and checks the rest.
struct RefundRequest {
  int64_t sale_id = 0;
  int64_t amount_cents = 0;
  PaymentMethod method = PaymentMethod::Cash;
  std::string reason;
  int64_t actor_user_id = 0;
};

// Ends in Message::RefundDone.
ui::Task<Message> record_refund_task(std::string db_path, RefundRequest request);
