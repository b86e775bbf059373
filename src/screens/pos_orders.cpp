#include "screens/pos_orders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "app/message.h"
#include "screens/common/screen_texts.h"
#include "screens/payment_pick_list.h"
#include "util/money.h"
#include "util/timestamp.h"

namespace {

// Nothing in a strip that scrolls sideways wraps.
View strip_text(const Wording& w, std::string content) {
  return w.text(std::move(content)).wrap(false);
}

View strip_button(const Wording& w, std::string_view label, std::optional<Message> press) {
  return ui::button<Message>(strip_text(w, std::string(label)))
      .padding(5, 10)
      .on_press(std::move(press));
}

std::string order_place(const Order& order, const Wording& w) {
  if (order.table_number) return fmt::format("{} {}", w(pos_text::kTable), *order.table_number);
  return std::string(w(ui_text_of(order.service_type)));
}

std::optional<OrderStatus> next_status(OrderStatus status) {
  switch (status) {
    case OrderStatus::Open:
      return OrderStatus::SentToKitchen;
    case OrderStatus::SentToKitchen:
      return OrderStatus::Ready;
    case OrderStatus::Ready:
      return OrderStatus::Billing;
    default:
      return std::nullopt;
  }
}

std::string_view next_status_label(OrderStatus next, const Wording& w) {
  switch (next) {
    case OrderStatus::SentToKitchen:
      return w(pos_text::kSendKitchen);
    case OrderStatus::Ready:
      return w(pos_text::kMarkReady);
    default:
      return w(pos_text::kStartBilling);
  }
}

// Merging needs a second order and no move under way; a move only takes an order on a table.
void add_merge_and_move(const App& app, const Order& order, const Wording& w,
                        std::vector<View>& buttons) {
  const bool can_merge = app.open_orders.size() >= 2 && !app.move_source_order_id;
  const std::optional<int64_t> source = app.merge_source_order_id;
  const bool has_table = order.table_number.has_value();
  auto move = [&] {
    if (has_table)
      buttons.push_back(strip_button(w, w(pos_text::kMove),
                                     unless_busy(app.busy, Message::MoveOrderPressed{order.id})));
  };
  if (can_merge && source && *source != order.id) {
    buttons.push_back(strip_button(
        w, fmt::format("{} #{} · {}", w(pos_text::kMerge), *source, w(pos_text::kMergeHere)),
        unless_busy(app.busy, Message::MergeIntoPressed{*source, order.id})));
  } else if (can_merge) {
    buttons.push_back(
        source ? strip_button(w, w(pos_text::kCancelMerge),
                              unless_busy(app.busy, Message::MergeSourceSelected{std::nullopt}))
               : strip_button(w, w(pos_text::kMerge),
                              unless_busy(app.busy, Message::MergeSourceSelected{order.id})));
    move();
  } else if (has_table && !source) {
    if (!app.move_source_order_id)
      move();
    else if (*app.move_source_order_id == order.id)
      buttons.push_back(strip_button(w, w(pos_text::kCancelMove),
                                     unless_busy(app.busy, Message::MoveCancelled{})));
  }
}

View order_buttons(const App& app, const Order& order, const Wording& w) {
  const bool editing = app.active_order_id == order.id;
  std::vector<View> buttons;
  buttons.push_back(
      editing ? strip_button(w, w(pos_text::kEditing), std::nullopt)
              : strip_button(w, w(pos_text::kResume),
                             unless_busy(app.busy, Message::ResumeOrderPressed{order.id})));
  buttons.push_back(strip_button(w, w(pos_text::kVoid),
                                 signed_in_admin(app)
                                     ? unless_busy(app.busy, Message::VoidOrderPressed{order.id})
                                     : std::nullopt));
  if (std::optional<OrderStatus> next = next_status(order.status))
    buttons.push_back(
        strip_button(w, next_status_label(*next, w),
                     unless_busy(app.busy, Message::SetOrderStatusPressed{order.id, *next})));
  add_merge_and_move(app, order, w, buttons);
  return ui::row<Message>(std::move(buttons)).spacing(5);
}

View order_card(const App& app, const Order& order, const Wording& w) {
  const bool editing = app.active_order_id == order.id;
  const OrderTotals& t = order.totals;
  uint64_t count = 0;
  for (const OrderLine& line : order.lines) count += line.quantity;
  std::string title = fmt::format("#{} · {}", order.id, order_place(order, w));
  if (editing) title = "● " + title;
  View card =
      ui::container<Message>(
          ui::column<Message>(
              {strip_text(w, std::move(title)).size(14),
               strip_text(w, fmt::format("{} · {} {} · {} · {}", w(ui_text_of(order.status)), count,
                                         w(pos_text::kItems), format_money(t.total_cents),
                                         format_timestamp(order.updated_at)))
                   .size(12),
               strip_text(w, fmt::format("{} {} · {} {} · {} {} · {} {}", w(pos_text::kSubtotal),
                                         format_money(t.subtotal_cents), w(pos_text::kDiscount),
                                         format_money(t.discount_cents), w(pos_text::kService),
                                         format_money(t.service_charge_cents), w(pos_text::kTax),
                                         format_money(t.tax_cents)))
                   .size(11),
               order_buttons(app, order, w)})
              .spacing(5))
          .padding(8);
  if (editing) card.style(ui::ContainerStyle::BorderedBox);
  return card;
}

View move_picker(const App& app, int64_t source_id, const Wording& w) {
  auto source = std::ranges::find(app.open_orders, source_id, &Order::id);
  auto sources_own = [&](TableNumber number) {
    return source != app.open_orders.end() && source->table_number == number;
  };
  auto targets = std::make_shared<std::vector<TableNumber>>();
  for (const DiningTable& table : app.tables)
    if (table.status == TableStatus::Vacant && !sources_own(table.number))
      targets->push_back(table.number);
  auto item = [&app, w, source_id, targets](std::size_t i) -> View {
    if (i == 0)
      return strip_text(w, fmt::format("{} #{} {}", w(pos_text::kMove), source_id,
                                       w(pos_text::kMoveOrderToTable)))
          .size(13);
    const TableNumber number = (*targets)[i - 1];
    return ui::button<Message>(std::to_string(number))
        .padding(6, 10)
        .on_press(unless_busy(app.busy, Message::MoveToTableSelected{source_id, number}))
        .id(fmt::format("table-{}", number));
  };
  return ui::lazy_row<Message>(targets->size() + 1, std::move(item))
      .spacing(8)
      .align_y(ui::Align::Center);
}

// Only the cards in view are made, as the strip scrolls: the register may hold thousands.
View strip(const App& app, const Wording& w) {
  if (app.open_orders.empty()) {
    const Bilingual words =
        app.open_orders_loading ? pos_text::kLoadingOrders : pos_text::kNoHeldOrActiveOrders;
    return w.text(w.words(words)).size(13);
  }
  // The label leads the strip and scrolls with the cards.
  auto item = [&app, w](std::size_t i) -> View {
    if (i == 0) return strip_text(w, w.words(pos_text::kActiveOrders)).size(14);
    // Made only while this view stands, from the list it was drawn from.
    if (i > app.open_orders.size()) return ui::space<Message>();
    const Order& order = app.open_orders[i - 1];
    return order_card(app, order, w).id(fmt::format("order-{}", order.id));
  };
  return ui::lazy_row<Message>(app.open_orders.size() + 1, std::move(item)).spacing(8);
}

}  // namespace

View active_orders_strip(const App& app) {
  const Wording w(app.language);
  if (!app.move_source_order_id) return strip(app, w);
  return ui::column<Message>({strip(app, w), move_picker(app, *app.move_source_order_id, w)})
      .spacing(6)
      .width(ui::Fill);
}
