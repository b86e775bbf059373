#pragma once

#include "app/message.h"
#include "app/state.h"
#include "ui/task.h"

// The refund dialog of a sale in the report. update_orders routes these kinds here.
namespace refund {
using Task = ui::Task<Message>;
Task on(App& app, Message::RefundPressed m);
Task on(App& app, Message::RefundDialogCancelled m);
Task on(App& app, Message::RefundAmountChanged m);
Task on(App& app, Message::RefundMethodSelected m);
Task on(App& app, Message::RefundReasonChanged m);
Task on(App& app, Message::RefundConfirmed m);
Task on(App& app, Message::RefundDone m);
}  // namespace refund
