#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/state.h"

// The cart: the lines being rung up, the stored order they were resumed from, the amounts
// typed over them and the editors that name a line. Every orders handler changes it through
// these; none of them knows another handler for it.

// Empties the cart and its amounts, forgets the order it held and shows `status_text`.
void clear_cart(App& app, std::string status_text);

// One more of the item: the first line of that item grows, else a line is added.
void add_to_cart(App& app, const MenuItem& item);

// One fewer of a line, its last one taking the line away; and the line taken away whole. A
// position beyond the cart is ignored.
void decrement_line(App& app, size_t line);
void remove_line(App& app, size_t line);

// The "-" and "+" keys: the cart's last line.
void decrement_last_line(App& app);
void increment_last_line(App& app);

// The modifiers editor of a cart line: opened on what the line holds, saved trimmed into it.
void open_modifiers_editor(App& app, size_t line);
void save_modifiers(App& app);
// Closes it and drops what was typed in it.
void close_modifiers_editor(App& app);

// The line editors (modifiers, split dialog) name cart lines by position. Taken before a
// message is handled, this lets an editor whose line has gone or moved be closed after it.
struct CartLineEditors {
  std::optional<size_t> modifiers_line;
  bool split_open = false;
  std::vector<int64_t> line_items;  // the menu item of each cart line
};
CartLineEditors cart_line_editors(const App& app);
void close_stale_line_editors(App& app, const CartLineEditors& before);

// Whether the discount and tip read and the discount is within the signed-in user's limit;
// when not, the status says why.
bool check_discount_limit(App& app, int64_t subtotal_cents, int64_t discount_cents);

// Whether the cart holds a saved order and differs from it as last loaded: lines, quantities,
// prices or modifiers changed since.
bool cart_has_unsaved_changes(const App& app);

// The lines as a sale stores them, in the same order.
std::vector<SaleItem> sale_items(const std::vector<OrderLine>& lines);
