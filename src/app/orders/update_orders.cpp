#include "app/orders/update_orders.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "app/message.h"
#include "app/orders/cart.h"
#include "app/orders/checkout_tasks.h"
#include "app/orders/order_rules.h"
#include "app/orders/order_tasks.h"
#include "app/orders/typed_amounts.h"
#include "app/orders/update_open_orders.h"
#include "app/orders/update_refund.h"
#include "app/orders/update_split_bill.h"
#include "app/tables/update_tables.h"
#include "util/text.h"

namespace {

using Task = ui::Task<Message>;

void upsert_open_order(App& app, Order order) {
  auto it = std::ranges::find(app.open_orders, order.id, &Order::id);
  if (it != app.open_orders.end())
    *it = std::move(order);
  else
    app.open_orders.insert(app.open_orders.begin(), std::move(order));
}

void remove_open_order(App& app, int64_t order_id) {
  std::erase_if(app.open_orders, [order_id](const Order& o) { return o.id == order_id; });
}

Task start_save_order(App& app, OrderStatus target) {
  if (app.busy || app.cart.empty() || !app.current_user) return Task::none();
  app.status = fmt::format("Saving {} order…", ascii_lower(order_status_label(target)));
  OrderTotals totals = cart_totals(app);
  if (!check_discount_limit(app, totals.subtotal_cents, totals.discount_cents)) return Task::none();
  return save_order_task(app.db_path, OrderDraft{.order_id = app.active_order_id,
                                                 .status = target,
                                                 .service_type = app.service_type,
                                                 .table_number = cart_table(app),
                                                 .cashier_user_id = app.current_user->id,
                                                 .lines = app.cart,
                                                 .totals = totals});
}

// A save or a sale of the order the cart held (none: a new draft) is done. The cart is emptied
// only while it still holds that order: one resumed meanwhile stays.
void leave_cart(App& app, std::optional<int64_t> order_id, std::string status_text) {
  if (app.active_order_id == order_id)
    clear_cart(app, std::move(status_text));
  else
    app.status = std::move(status_text);
}

// The fresh list of open orders, whatever changed it; the tables follow either way.
Task take_open_orders(App& app, Result<std::vector<Order>> result) {
  app.open_orders_loading = false;
  if (!result) {
    app.status = "Order error: " + result.error();
  } else {
    app.open_orders = std::move(*result);
    app.merge_source_order_id.reset();
    app.move_source_order_id.reset();
    app.status = "Orders refreshed";
    if (app.active_order_id) {
      auto it = std::ranges::find(app.open_orders, *app.active_order_id, &Order::id);
      if (it != app.open_orders.end())
        app.active_order_status = it->status;
      else
        clear_cart(app, "Order closed");
    }
  }
  return start_tables_reload(app);
}

Task on(App& app, Message::ServiceTypeSelected m) {
  app.service_type = m.service_type;
  return Task::none();
}
Task on(App& app, Message::TableSelected m) {
  app.selected_table = m.table_number;
  return Task::none();
}
Task on(App& app, Message::PaymentMethodSelected m) {
  app.payment_method = m.method;
  return Task::none();
}
Task on(App& app, Message::DiscountChanged m) {
  app.discount_input = std::move(m.text);
  return Task::none();
}
Task on(App& app, Message::TipChanged m) {
  app.tip_input = std::move(m.text);
  return Task::none();
}
Task on(App& app, Message::AddItemPressed m) {
  add_to_cart(app, m.item);
  return Task::none();
}
Task on(App& app, Message::DecrementLinePressed m) {
  decrement_line(app, m.line);
  return Task::none();
}
Task on(App& app, Message::RemoveLinePressed m) {
  remove_line(app, m.line);
  return Task::none();
}
Task on(App& app, Message::ClearOrVoidPressed) {
  if (!app.active_order_id) {
    clear_cart(app, "Draft order cleared");
  } else {
    open_void_dialog(app, *app.active_order_id);
  }
  return Task::none();
}
Task on(App& app, Message::HoldOrderPressed) {
  return start_save_order(app, app.active_order_id ? app.active_order_status : OrderStatus::Open);
}
Task on(App& app, Message::SendToKitchenPressed) {
  return start_save_order(app, OrderStatus::SentToKitchen);
}
Task on(App& app, Message::OrderSaved m) {
  if (!m.result) {
    app.status = "Order save failed: " + m.result.error();
    return Task::none();
  }
  const int64_t id = m.result->id;
  const OrderStatus status = m.result->status;
  if (is_closed(status))
    remove_open_order(app, id);
  else
    upsert_open_order(app, std::move(*m.result));
  leave_cart(app, m.order_id, fmt::format("Order #{} saved as {}", id, order_status_label(status)));
  return start_tables_reload(app);
}
Task on(App& app, Message::OpenOrdersLoaded m) {
  return take_open_orders(app, std::move(m.result));
}
Task on(App& app, Message::OpenOrdersChanged m) {
  return take_open_orders(app, std::move(m.result));
}
Task on(App& app, Message::ResumeOrderPressed m) {
  if (app.busy || !app.cart.empty()) {
    app.status = "Finish or hold the current order before resuming another";
    return Task::none();
  }
  auto it = std::ranges::find(app.open_orders, m.order_id, &Order::id);
  if (it == app.open_orders.end()) {
    app.status = "Order is no longer available";
    return Task::none();
  }
  app.cart = it->lines;
  app.active_order_lines = it->lines;
  app.active_order_id = it->id;
  app.active_order_status = it->status;
  app.service_type = it->service_type;
  if (it->table_number) app.selected_table = *it->table_number;
  app.discount_input = amount_input(it->totals.discount_cents);
  app.tip_input = amount_input(it->totals.tip_cents);
  app.status = fmt::format("Resumed order #{} · {}", it->id, order_status_label(it->status));
  return Task::none();
}
Task on(App& app, Message::ModifyLinePressed m) {
  open_modifiers_editor(app, m.line);
  return Task::none();
}
Task on(App& app, Message::ModifiersChanged m) {
  app.modifiers_input = std::move(m.text);
  return Task::none();
}
Task on(App& app, Message::ModifiersSaved) {
  save_modifiers(app);
  return Task::none();
}
Task on(App& app, Message::ModifiersCancelled) {
  close_modifiers_editor(app);
  return Task::none();
}
Task on(App& app, Message::PayPressed) {
  return start_checkout(app);
}
Task on(App& app, Message::CheckoutDone m) {
  if (!m.result) {
    app.status = "Checkout failed: " + m.result.error();
    return Task::none();
  }
  if (m.order_id) remove_open_order(app, *m.order_id);
  const int64_t sale_id = *m.result;
  leave_cart(app, m.order_id, fmt::format("Sale #{} saved — printing receipt…", sale_id));
  return print_sale_receipt_task(std::move(m.receipt), app.printer_host, app.printer_port, sale_id);
}
Task on(App& app, Message::ReceiptPrinted m) {
  app.status = m.result ? fmt::format("Sale #{} complete — receipt printed", m.sale_id)
                        : fmt::format("Sale #{} saved; printer: {}", m.sale_id, m.result.error());
  return start_tables_reload(app);
}

// The open orders' actions and the refund and split dialogs.
using open_orders::on;
using refund::on;
using split_bill::on;

}  // namespace

ui::Task<Message> update_orders(App& app, OrdersMessage message) {
  const CartLineEditors editors = cart_line_editors(app);
  Task task =
      std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
  close_stale_line_editors(app, editors);
  forget_choices_of_gone_orders(app);
  return task;
}

ui::Task<Message> start_checkout(App& app) {
  if (app.busy || app.cart.empty()) return Task::none();
  OrderTotals totals = cart_totals(app);
  if (!check_discount_limit(app, totals.subtotal_cents, totals.discount_cents)) return Task::none();
  app.status = "Saving sale locally…";
  if (!app.current_user) return Task::none();
  Receipt receipt{.lines = app.cart,
                  .totals = totals,
                  .table_number = cart_table(app),
                  .service_type = app.service_type,
                  .payment_method = app.payment_method};
  CheckoutRequest request{.active_order_id = app.active_order_id,
                          .lines = sale_items(app.cart),
                          .totals = totals,
                          .cashier_user_id = app.current_user->id,
                          .table_number = receipt.table_number,
                          .service_type = app.service_type,
                          .payment_method = app.payment_method};
  return checkout_task(app.db_path, std::move(request), std::move(receipt));
}
