#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/message_fwd.h"
#include "app/orders/messages.h"
#include "app/orders/typed_amounts.h"
#include "app/state.h"
#include "ui/task.h"

// The cart, open orders, checkout and their dialogs.
ui::Task<Message> update_orders(App& app, OrdersMessage message);

// Empties the draft and its amounts and shows `status_text`.
void clear_cart(App& app, std::string status_text);

// One more of the item: the first line of that item grows, else a line is added.
void add_to_cart(App& app, const MenuItem& item);

// Whether the discount and tip read and the discount is within the signed-in user's limit;
// when not, the status says why.
bool check_discount_limit(App& app, int64_t subtotal_cents, int64_t discount_cents);

// Whether the cart holds a saved order and differs from it as last loaded: lines, quantities,
// prices or modifiers changed since.
bool cart_has_unsaved_changes(const App& app);

// The lines as a sale stores them, in the same order.
std::vector<SaleItem> sale_items(const std::vector<OrderLine>& lines);

// The cart paid: the checkout task, or none when it may not go ahead.
ui::Task<Message> start_checkout(App& app);

// Closes the modifiers editor of a cart line and drops what was typed in it.
void close_modifiers_editor(App& app);

// The "-" and "+" keys: the cart's last line.
void decrement_last_line(App& app);
void increment_last_line(App& app);
