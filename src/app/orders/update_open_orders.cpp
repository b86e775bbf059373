#include "app/orders/update_open_orders.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/edit_field.h"
#include "app/orders/order_change_tasks.h"
#include "app/orders/order_rules.h"
#include "app/orders/order_tasks.h"
#include "app/orders/refund_task.h"
#include "app/orders/typed_amounts.h"
#include "app/orders/update_orders.h"
#include "app/reports/update_reports.h"
#include "app/tables/update_tables.h"
#include "util/decimal.h"
#include "util/money.h"
#include "util/text.h"
#include "util/totals.h"

namespace {

using Task = ui::Task<Message>;

bool holds_order(const std::vector<Order>& orders, int64_t id) {
  return std::ranges::find(orders, id, &Order::id) != orders.end();
}

void close_void_dialog(App& app) {
  app.void_dialog_order_id.reset();
  app.void_reason_input.clear();
  app.void_error.reset();
}

// Merge and move change orders other than the cart's, so the cart must be saved first; the
// status line says what is under way even when nobody is signed in to do it.
template <class StartTask>
Task start_table_change(App& app, const char* refusal, std::string under_way, StartTask&& start) {
  if (app.busy || !app.cart.empty()) {
    app.status = refusal;
    return Task::none();
  }
  app.status = std::move(under_way);
  if (!app.current_user) return Task::none();
  return start(app.current_user->id);
}

// The refund amount as typed, in cents, or the text that says why it is refused.
Result<int64_t> read_refund_cents(const RefundDialog& dialog) {
  const std::optional<Decimal> amount = read_decimal(dialog.amount_text);
  if (!amount || amount->negative || amount->scale > 2)
    return fail("Enter a positive refund amount");
  const std::optional<int64_t> cents = decimal_hundredths(*amount);
  if (!cents) return fail("Refund amount is too large");
  const int64_t remaining = dialog.total_cents - dialog.refunded_cents;
  if (*cents > remaining)
    return fail(fmt::format("Refund cannot exceed {}", format_money(remaining)));
  return *cents;
}

// The split charged, or the text that says why not; nullopt when nobody is signed in.
std::optional<std::string> split_refusal(const App& app, const SplitDialog& dialog) {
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
  if (it == app.open_orders.end()) {
    clear_cart(app, std::string());
    return;
  }
  app.cart = it->lines;
  app.active_order_status = it->status;
  app.discount_input = amount_input(it->totals.discount_cents);
  app.tip_input = amount_input(it->totals.tip_cents);
}

}  // namespace

namespace open_orders {

// Kitchen status, merge and move

Task on(App& app, Message::SetOrderStatusPressed m) {
  if (app.busy) return Task::none();
  return set_order_status_task(app.db_path, m.order_id, m.status);
}
Task on(App& app, Message::MergeSourceSelected m) {
  app.merge_source_order_id = m.order_id;
  return Task::none();
}
Task on(App& app, Message::MergeIntoPressed m) {
  return start_table_change(
      app, "Hold the current cart before merging table orders",
      fmt::format("Merging order #{} into #{}…", m.source_order_id, m.target_order_id),
      [&](int64_t actor) {
        return merge_orders_task(app.db_path, m.source_order_id, m.target_order_id, actor);
      });
}
Task on(App& app, Message::MoveOrderPressed m) {
  if (!app.busy) app.move_source_order_id = m.order_id;
  return Task::none();
}
Task on(App& app, Message::MoveCancelled) {
  if (!app.busy) app.move_source_order_id.reset();
  return Task::none();
}
Task on(App& app, Message::MoveToTableSelected m) {
  return start_table_change(
      app, "Hold the current cart before moving a table order",
      fmt::format("Moving order #{} to table {}…", m.order_id, m.table_number), [&](int64_t actor) {
        return move_order_task(app.db_path, m.order_id, m.table_number, actor);
      });
}

// Void

Task on(App& app, Message::VoidOrderPressed m) {
  open_void_dialog(app, m.order_id);
  return Task::none();
}
Task on(App& app, Message::VoidDialogCancelled) {
  if (!app.busy) close_void_dialog(app);
  return Task::none();
}
Task on(App& app, Message::VoidReasonChanged m) {
  app.void_reason_input = std::move(m.text);
  app.void_error.reset();
  return Task::none();
}
Task on(App& app, Message::VoidConfirmed) {
  if (app.busy || !signed_in_admin(app) || !app.void_dialog_order_id) return Task::none();
  if (trim_white_space(app.void_reason_input).empty()) {
    app.void_error = "Enter a reason for this void";
    return Task::none();
  }
  return void_order_task(app.db_path, app.void_reason_input, *app.void_dialog_order_id,
                         app.current_user->id);
}
Task on(App& app, Message::OrderVoided m) {
  // The dialog may show another order by now; this reply is not its business.
  const bool own_dialog = app.void_dialog_order_id == m.order_id;
  if (!m.result) {
    if (own_dialog) app.void_error = std::move(m.result.error());
    return Task::none();
  }
  app.open_orders = std::move(*m.result);
  if (own_dialog) close_void_dialog(app);
  if (app.active_order_id && !holds_order(app.open_orders, *app.active_order_id))
    clear_cart(app, app.active_order_id == m.order_id ? "Order voided" : "Order closed");
  return start_tables_reload(app);
}

// Refund dialog

Task on(App& app, Message::RefundPressed m) {
  if (!signed_in_admin(app)) return Task::none();
  app.refund_dialog =
      RefundDialog{.sale_id = m.sale_id,
                   .total_cents = m.total_cents,
                   .refunded_cents = m.refunded_cents,
                   .amount_text = format_cents_plain(m.total_cents - m.refunded_cents),
                   .reason = {},
                   .method = PaymentMethod::Cash,
                   .error = std::nullopt};
  return Task::none();
}
Task on(App& app, Message::RefundDialogCancelled) {
  if (!app.busy) app.refund_dialog.reset();
  return Task::none();
}
Task on(App& app, Message::RefundAmountChanged m) {
  return edit_field(app.refund_dialog, &RefundDialog::amount_text, std::move(m.text));
}
Task on(App& app, Message::RefundMethodSelected m) {
  return edit_field(app.refund_dialog, &RefundDialog::method, m.method);
}
Task on(App& app, Message::RefundReasonChanged m) {
  return edit_field(app.refund_dialog, &RefundDialog::reason, std::move(m.text));
}
Task on(App& app, Message::RefundConfirmed) {
  if (app.busy || !signed_in_admin(app) || !app.refund_dialog) return Task::none();
  RefundDialog& dialog = *app.refund_dialog;
  const Result<int64_t> cents = read_refund_cents(dialog);
  if (!cents) {
    dialog.error = cents.error();
    return Task::none();
  }
  return record_refund_task(app.db_path, RefundRequest{.sale_id = dialog.sale_id,
                                                       .amount_cents = *cents,
                                                       .method = dialog.method,
                                                       .reason = dialog.reason,
                                                       .actor_user_id = app.current_user->id});
}
Task on(App& app, Message::RefundDone m) {
  if (!m.result) {
    if (app.refund_dialog) app.refund_dialog->error = std::move(m.result.error());
    return Task::none();
  }
  app.refund_dialog.reset();
  app.status = "Refund recorded";
  return reload_report(app);
}

// Split bill

Task on(App& app, Message::SplitBillPressed) {
  if (app.busy || app.cart.empty()) return Task::none();
  if (!app.active_order_id) {
    app.status = "Hold or send the order before splitting the bill";
    return Task::none();
  }
  app.split_dialog = SplitDialog{.quantities = std::vector<uint32_t>(app.cart.size(), 0)};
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
  SplitDialog& dialog = *app.split_dialog;
  if (auto refusal = split_refusal(app, dialog)) {
    dialog.error = std::move(*refusal);
    return Task::none();
  }
  if (!app.current_user) return Task::none();
  const std::vector<SplitPick> picks = split_picks(dialog, app.cart);
  const OrderTotals totals = split_totals(app, dialog);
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
  if (app.active_order_id == m.order_id) take_split_remainder(app);
  app.split_dialog.reset();
  app.status = fmt::format("Split sale #{} saved — printing receipt…", sale_id);
  return print_split_receipt_task(std::move(m.receipt), app.printer_host, app.printer_port,
                                  sale_id);
}

}  // namespace open_orders

void open_void_dialog(App& app, int64_t order_id) {
  if (!signed_in_admin(app)) {
    app.status = "Administrator authorization is required to void an order";
    return;
  }
  app.void_dialog_order_id = order_id;
  app.void_reason_input.clear();
  app.void_error.reset();
}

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
    app.modifiers_line.reset();
    app.modifiers_input.clear();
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
