#pragma once

#include "app/message_fwd.h"
#include "app/orders/messages.h"
#include "app/state.h"
#include "ui/task.h"

// The cart, open orders, checkout and their dialogs: the cart's own kinds here, the rest
// routed to the open orders', split bill's and refund's handlers.
ui::Task<Message> update_orders(App& app, OrdersMessage message);

// The cart paid: the checkout task, or none when it may not go ahead.
ui::Task<Message> start_checkout(App& app);
