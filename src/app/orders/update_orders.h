#pragma once

#include <string>

#include "app/message.h"
#include "app/orders/messages.h"
#include "app/state.h"
#include "ui/task.h"

// The cart, open orders, checkout and their dialogs.
ui::Task<Message> update_orders(App& app, OrdersMessage message);

// Empties the draft and its amounts and shows `status_text`.
void clear_cart(App& app, std::string status_text);
