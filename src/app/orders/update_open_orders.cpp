#include "app/orders/update_open_orders.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/edit_field.h"
#include "app/message.h"
#include "app/orders/cart.h"
#include "app/orders/order_change_tasks.h"
#include "app/orders/order_tasks.h"
#include "app/tables/update_tables.h"
#include "util/text.h"

namespace {

using Task = ui::Task<Message>;

bool holds_order(const std::vector<Order>& orders, int64_t id) {
  return std::ranges::find(orders, id, &Order::id) != orders.end();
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
  return edit_field(app, &App::void_reason_input, std::move(m.text), &App::void_error);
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

}  // namespace open_orders

void close_void_dialog(App& app) {
  app.void_dialog_order_id.reset();
  app.void_reason_input.clear();
  app.void_error.reset();
}

void open_void_dialog(App& app, int64_t order_id) {
  if (!signed_in_admin(app)) {
    app.status = "Administrator authorization is required to void an order";
    return;
  }
  app.void_dialog_order_id = order_id;
  app.void_reason_input.clear();
  app.void_error.reset();
}

void forget_choices_of_gone_orders(App& app) {
  for (std::optional<int64_t>* choice : {&app.merge_source_order_id, &app.move_source_order_id})
    if (*choice && !holds_order(app.open_orders, **choice)) choice->reset();
}
