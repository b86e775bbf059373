/*
 * Handles the split bill, where picked quantities of the saved order in the cart are paid as a
 * sale of their own. Opening the dialog needs a saved order with no unsaved cart changes and sizes
 * its quantities to the cart. Charging checks the typed amounts and the picks again, then hands
 * the picks, the totals and a ready receipt to a store task. That task's answer replaces the open
 * orders, reloads the cart from what is left of the order and starts printing the receipt.
 * split_picks, split_lines and split_sale_items turn the dialog's quantities into receipt lines
 * and stored items.
 */
#include "app/orders/update_split_bill.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/edit_field.h"
#include "app/message.h"
#include "app/orders/cart.h"
#include "app/orders/order_change_tasks.h"
#include "app/orders/order_rules.h"
#include "app/orders/order_tasks.h"
#include "app/orders/typed_amounts.h"
#include "models/order_totals.h"

namespace {

// The split charged, or the text that says why not; nullopt when nobody is signed in.
std::optional<std::string> split_refusal(const App& app, const SplitDialog& dialog) {
  // The typed discount and tip are checked first against the picked subtotal, so a bad amount is
  // reported even before anything is picked. The discount limit is checked last, on the split's
  // own totals.
  if (auto refusal =
          typed_amounts_refusal(picked_subtotal(app.cart, dialog.quantities), dialog.discount_text,
                                dialog.tip_text, app.financial_settings))
    return refusal;
  if (split_picks(dialog, app.cart).empty())
    return "Select at least one item quantity to split off";
  const OrderTotals totals = split_totals(app, dialog);
  return discount_limit_refusal(app, totals.subtotal_cents, totals.discount_cents);
}

// The cart after part of its order was paid: what is left of the order, or nothing.
void take_split_remainder(App& app) {
  if (!app.active_order_id) return;
  auto it = std::ranges::find(app.open_orders, *app.active_order_id, &Order::id);
  // When the order is no longer among the open orders, the cart is emptied.
  if (it == app.open_orders.end()) {
    clear_cart(app, std::string());
    return;
  }
  // The cart and the saved lines both take the remaining lines, and the discount and tip boxes
  // show the order's remaining totals.
  app.cart = it->lines;
  app.active_order_lines = it->lines;
  app.active_order_status = it->status;
  app.discount_input = amount_input(it->totals.discount_cents);
  app.tip_input = amount_input(it->totals.tip_cents);
}

}  // namespace

namespace split_bill {

Task on(App& app, Message::SplitBillPressed) {
  if (app.busy || app.cart.empty()) return Task::none();
  if (!app.active_order_id) {
    app.status = "Hold or send the order before splitting the bill";
    return Task::none();
  }
  if (cart_has_unsaved_changes(app)) {
    app.status = kUnsavedCartSplitRefusal;
    return Task::none();
  }
  // What the cashier typed in the cart goes on this check, in its own boxes, where they see it
  // and may change it: the rest of the order keeps no discount or tip once a part is paid.
  app.split_dialog = SplitDialog{.quantities = std::vector<uint32_t>(app.cart.size(), 0),
                                 .discount_text = app.discount_input,
                                 .tip_text = app.tip_input};
  return Task::none();
}
Task on(App& app, Message::SplitDialogCancelled) {
  if (!app.busy) app.split_dialog.reset();
  return Task::none();
}
Task on(App& app, Message::SplitQuantityChanged m) {
  // A line added after the dialog opened has no chosen quantity.
  if (!app.split_dialog || m.line >= app.cart.size() ||
      m.line >= app.split_dialog->quantities.size())
    return Task::none();
  // The chosen quantity is capped at the line's quantity: with 3 on the line, choosing 5 keeps 3.
  app.split_dialog->quantities[m.line] = std::min(m.quantity, app.cart[m.line].quantity);
  app.split_dialog->error.reset();
  return Task::none();
}
Task on(App& app, Message::SplitDiscountChanged m) {
  return edit_field(app.split_dialog, &SplitDialog::discount_text, std::move(m.text));
}
Task on(App& app, Message::SplitTipChanged m) {
  return edit_field(app.split_dialog, &SplitDialog::tip_text, std::move(m.text));
}
Task on(App& app, Message::SplitMethodSelected m) {
  return edit_field(app.split_dialog, &SplitDialog::method, m.method);
}
Task on(App& app, Message::SplitChargePressed) {
  if (app.busy || !app.active_order_id || !app.split_dialog) return Task::none();
  // This is checked again at charge time, since the cart can change while the dialog is open.
  if (cart_has_unsaved_changes(app)) {
    app.status = kUnsavedCartSplitRefusal;
    return Task::none();
  }
  SplitDialog& dialog = *app.split_dialog;
  if (auto refusal = split_refusal(app, dialog)) {
    dialog.error = std::move(*refusal);
    return Task::none();
  }
  if (!app.current_user) return Task::none();
  const std::vector<SplitPick> picks = split_picks(dialog, app.cart);
  const OrderTotals totals = split_totals(app, dialog);
  // The receipt is built now from the same picks and totals and travels with the task, so it is
  // printed after the save without reading the cart again.
  Receipt receipt{.lines = split_lines(picks, app.cart),
                  .totals = totals,
                  .table_number = cart_table(app),
                  .service_type = app.service_type,
                  .payment_method = dialog.method};
  app.status = "Saving split sale locally…";
  return split_checkout_task(app.db_path,
                             SplitCheckoutRequest{.order_id = *app.active_order_id,
                                                  .cashier_user_id = app.current_user->id,
                                                  .lines = split_sale_items(picks, app.cart),
                                                  .cart_lines = sale_items(app.cart),
                                                  .totals = totals,
                                                  .payment_method = dialog.method},
                             std::move(receipt));
}
Task on(App& app, Message::SplitCheckoutDone m) {
  if (!m.result) {
    if (app.split_dialog) app.split_dialog->error = std::move(m.result.error());
    return Task::none();
  }
  auto [sale_id, orders] = std::move(*m.result);
  app.open_orders = std::move(orders);
  // The cart is reloaded from the remainder only when it still shows the order that was split;
  // another order in the cart is left as it is.
  if (app.active_order_id == m.order_id) take_split_remainder(app);
  app.split_dialog.reset();
  app.status = fmt::format("Split sale #{} saved — printing receipt…", sale_id);
  return print_split_receipt_task(std::move(m.receipt), app.printer_host, app.printer_port,
                                  sale_id);
}

}  // namespace split_bill

std::vector<SplitPick> split_picks(const SplitDialog& dialog, const std::vector<OrderLine>& cart) {
  std::vector<SplitPick> picks;
  const size_t lines = std::min(dialog.quantities.size(), cart.size());
  for (size_t i = 0; i < lines; ++i)
    if (dialog.quantities[i] != 0) picks.push_back({.line = i, .quantity = dialog.quantities[i]});
  return picks;
}

std::vector<OrderLine> split_lines(const std::vector<SplitPick>& picks,
                                   const std::vector<OrderLine>& cart) {
  std::vector<OrderLine> lines;
  lines.reserve(picks.size());
  for (const SplitPick& p : picks) {
    // at throws when a pick points past the cart; picks from split_picks stay within it.
    OrderLine line = cart.at(p.line);
    line.quantity = p.quantity;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<SaleItem> split_sale_items(const std::vector<SplitPick>& picks,
                                       const std::vector<OrderLine>& cart) {
  return sale_items(split_lines(picks, cart));
}
