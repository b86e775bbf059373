#pragma once

#include <cstdint>

#include "app/message.h"
#include "app/state.h"
#include "ui/task.h"

// The actions on the open orders (kitchen status, merge, move, void). update_orders routes
// these kinds here; what they do to the cart goes through cart.h.
namespace open_orders {
using Task = ui::Task<Message>;
Task on(App& app, Message::SetOrderStatusPressed m);
Task on(App& app, Message::MergeSourceSelected m);
Task on(App& app, Message::MergeIntoPressed m);
Task on(App& app, Message::MoveOrderPressed m);
Task on(App& app, Message::MoveCancelled m);
Task on(App& app, Message::MoveToTableSelected m);
Task on(App& app, Message::VoidOrderPressed m);
Task on(App& app, Message::VoidDialogCancelled m);
Task on(App& app, Message::VoidReasonChanged m);
Task on(App& app, Message::VoidConfirmed m);
Task on(App& app, Message::OrderVoided m);
}  // namespace open_orders

// The void dialog for that order, for a signed-in administrator; anyone else is told why not.
void open_void_dialog(App& app, int64_t order_id);
// Closes it and drops what was typed in it.
void close_void_dialog(App& app);

// A merge or move choice names an open order; once that order has left the list (paid, split
// to nothing, voided, merged away) no card may offer it.
void forget_choices_of_gone_orders(App& app);
