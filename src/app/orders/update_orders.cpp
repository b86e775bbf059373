#include "app/orders/update_orders.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "app/tables/update_tables.h"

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
      auto it = std::ranges::find(app.open_orders, *app.active_order_id, &Order::id);
      if (it != app.open_orders.end())
        app.active_order_status = it->status;
      else
        clear_cart(app, "Order closed");
    }
  }
  return start_tables_reload(app);
}

Task on(App& app, Message::OpenOrdersLoaded m) {
  return take_open_orders(app, std::move(m.result));
}
Task on(App& app, Message::OpenOrdersChanged m) {
  return take_open_orders(app, std::move(m.result));
}

// Not built yet: the cart, checkout and the order dialogs come with the point-of-sale screen,
// which brings a handler for each of these kinds; this list and its catch-all go with it.
using NotBuiltYet =
    KindList<Message::ServiceTypeSelected, Message::TableSelected, Message::AddItemPressed,
             Message::DecrementLinePressed, Message::RemoveLinePressed, Message::ClearOrVoidPressed,
             Message::HoldOrderPressed, Message::SendToKitchenPressed, Message::OrderSaved,
             Message::ResumeOrderPressed, Message::SetOrderStatusPressed,
             Message::MergeSourceSelected, Message::MergeIntoPressed, Message::MoveOrderPressed,
             Message::MoveCancelled, Message::MoveToTableSelected, Message::VoidOrderPressed,
             Message::VoidDialogCancelled, Message::VoidReasonChanged, Message::VoidConfirmed,
             Message::OrderVoided, Message::RefundPressed, Message::RefundDialogCancelled,
             Message::RefundAmountChanged, Message::RefundMethodSelected,
             Message::PaymentMethodSelected, Message::RefundReasonChanged, Message::RefundConfirmed,
             Message::RefundDone, Message::SplitBillPressed, Message::SplitDialogCancelled,
             Message::SplitQuantityChanged, Message::SplitDiscountChanged, Message::SplitTipChanged,
             Message::SplitMethodSelected, Message::SplitChargePressed, Message::SplitCheckoutDone,
             Message::DiscountChanged, Message::TipChanged, Message::ModifyLinePressed,
             Message::ModifiersChanged, Message::ModifiersSaved, Message::ModifiersCancelled,
             Message::PayPressed, Message::CheckoutDone, Message::ReceiptPrinted>;
template <class Kind>
requires is_one_of<Kind, NotBuiltYet> Task on(App&, const Kind&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_orders(App& app, OrdersMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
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
