/*
 * Handles the orders area's open-order results and provides clear_cart; every other kind of the
 * area falls to a catch-all that does nothing. Loaded and changed lists both go through
 * take_open_orders. It stores the list, drops the merge and move selections, and keeps the active
 * order's status current. On every path it chains a table reload.
 */
#include "app/update/orders.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/update/route.h"
#include "app/update/tables.h"

namespace {

using Task = ui::Task<Message>;

// The fresh list of open orders, whatever changed it; the tables follow either way.
Task take_open_orders(App& app, Result<std::vector<Order>> result) {
  app.busy = false;
  if (!result) {
    app.status = "Order error: " + result.error();
  } else {
    app.open_orders = std::move(*result);
    app.merge_source_order_id.reset();
    app.move_source_order_id.reset();
    app.status = "Orders refreshed";
    if (app.active_order_id) {
      // The active order is looked up by id; if no open order still has that id, the cart is
      // cleared with "Order closed".
      auto it = std::ranges::find(app.open_orders, *app.active_order_id, &Order::id);
      if (it != app.open_orders.end())
        app.active_order_status = it->status;
      else
        clear_cart(app, "Order closed");
    }
  }
  // Runs even after an error, so the tables are reloaded whatever the order result was.
  return start_tables_reload(app);
}

Task on(App& app, Message::OpenOrdersLoaded m) {
  return take_open_orders(app, std::move(m.result));
}
Task on(App& app, Message::OpenOrdersChanged m) {
  return take_open_orders(app, std::move(m.result));
}

// Not handled yet: the cart, checkout and the order dialogs come with the point-of-sale screen.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_orders(App& app, Message message) {
  return visit_area<Area::Orders>(std::move(message),
                                  [&](auto kind) { return on(app, std::move(kind)); });
}

void clear_cart(App& app, std::string status_text) {
  app.cart.clear();
  app.discount_input.clear();
  app.tip_input.clear();
  app.payment_method = PaymentMethod::Cash;
  app.active_order_status = OrderStatus::Open;
  app.active_order_id.reset();
  app.status = std::move(status_text);
}
