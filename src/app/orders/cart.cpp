#include "app/orders/cart.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/orders/order_rules.h"
#include "app/orders/typed_amounts.h"
#include "models/line_match.h"
#include "models/order_totals.h"
#include "util/text.h"

void clear_cart(App& app, std::string status_text) {
  app.cart.clear();
  app.discount_input.clear();
  app.tip_input.clear();
  app.payment_method = PaymentMethod::Cash;
  app.active_order_status = OrderStatus::Open;
  app.active_order_id.reset();
  app.active_order_lines.clear();
  app.status = std::move(status_text);
}

void add_to_cart(App& app, const MenuItem& item) {
  if (item.status == MenuItemStatus::Inactive) {
    app.status = fmt::format("{} is inactive", item.name);
    return;
  }
  auto it = std::ranges::find(app.cart, item.id, [](const OrderLine& l) { return l.item.id; });
  if (it != app.cart.end()) {
    ++it->quantity;
  } else {
    OrderLine line{.item = item, .modifiers = {}, .quantity = 1};
    line.item.status = MenuItemStatus::Active;
    app.cart.push_back(std::move(line));
  }
  app.status = fmt::format("Added {}", item.name);
}

void decrement_line(App& app, size_t line) {
  if (line >= app.cart.size()) return;
  if (app.cart[line].quantity >= 2)
    --app.cart[line].quantity;
  else
    remove_line(app, line);
}

void remove_line(App& app, size_t line) {
  if (line < app.cart.size()) app.cart.erase(app.cart.begin() + static_cast<std::ptrdiff_t>(line));
}

void decrement_last_line(App& app) {
  if (!app.cart.empty()) decrement_line(app, app.cart.size() - 1);
}

void increment_last_line(App& app) {
  if (app.cart.empty()) return;
  const MenuItem item = app.cart.back().item;
  add_to_cart(app, item);
}

void open_modifiers_editor(App& app, size_t line) {
  if (line >= app.cart.size()) return;
  app.modifiers_input = app.cart[line].modifiers;
  app.modifiers_line = line;
}

void save_modifiers(App& app) {
  if (app.modifiers_line && *app.modifiers_line < app.cart.size())
    app.cart[*app.modifiers_line].modifiers = trim_white_space(app.modifiers_input);
  close_modifiers_editor(app);
}

void close_modifiers_editor(App& app) {
  app.modifiers_line.reset();
  app.modifiers_input.clear();
}

CartLineEditors cart_line_editors(const App& app) {
  CartLineEditors editors{.modifiers_line = app.modifiers_line,
                          .split_open = app.split_dialog.has_value(),
                          .line_items = {}};
  if (editors.modifiers_line || editors.split_open) {
    editors.line_items.reserve(app.cart.size());
    for (const OrderLine& l : app.cart) editors.line_items.push_back(l.item.id);
  }
  return editors;
}

void close_stale_line_editors(App& app, const CartLineEditors& before) {
  // A cart holds each menu item once, so the item tells whether a position still names the
  // line the editor was opened on.
  const auto same_line = [&](size_t i) {
    return i < before.line_items.size() && i < app.cart.size() &&
           app.cart[i].item.id == before.line_items[i];
  };
  if (app.modifiers_line && app.modifiers_line == before.modifiers_line &&
      !same_line(*app.modifiers_line)) {
    close_modifiers_editor(app);
  }
  if (app.split_dialog && before.split_open) {
    const size_t sized_to = app.split_dialog->quantities.size();
    for (size_t i = 0; i < sized_to; ++i) {
      if (!same_line(i)) {
        app.split_dialog.reset();
        break;
      }
    }
  }
}

bool check_discount_limit(App& app, int64_t subtotal_cents, int64_t discount_cents) {
  std::optional<std::string> refusal = typed_amounts_refusal(
      order_subtotal(app.cart), app.discount_input, app.tip_input, app.financial_settings);
  if (!refusal) refusal = discount_limit_refusal(app, subtotal_cents, discount_cents);
  if (!refusal) return true;
  app.status = std::move(*refusal);
  return false;
}

bool cart_has_unsaved_changes(const App& app) {
  return app.active_order_id &&
         !same_lines(sale_items(app.cart), sale_items(app.active_order_lines));
}

std::vector<SaleItem> sale_items(const std::vector<OrderLine>& lines) {
  std::vector<SaleItem> items;
  items.reserve(lines.size());
  for (const OrderLine& l : lines)
    items.push_back(SaleItem{.menu_item_id = l.item.id,
                             .quantity = l.quantity,
                             .unit_price_cents = l.item.price_cents,
                             .modifiers = l.modifiers});
  return items;
}
