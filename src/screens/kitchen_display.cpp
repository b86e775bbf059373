#include "screens/kitchen_display.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "app/message.h"

using namespace theme;

namespace {

bool on_ticket(const Order& order) {
  return order.status == OrderStatus::SentToKitchen || order.status == OrderStatus::Ready;
}

View ticket_button(const Order& order, bool busy) {
  const bool sent = order.status == OrderStatus::SentToKitchen;
  return ui::button<Message>(
             ui::text<Message>(sent ? "MARK READY" : "READY · SEND TO BILLING").center_x())
      .width(ui::Fill)
      .padding(12)
      .on_press(unless_busy(busy, Message::SetOrderStatusPressed{
                                      order.id, sent ? OrderStatus::Ready : OrderStatus::Billing}));
}

View ticket_line(const OrderLine& line) {
  return ui::column<Message>(
             {ui::text<Message>(fmt::format("{} × {}", line.quantity, line.item.name)).size(20),
              ui::text<Message>(line.modifiers.empty() ? "—" : line.modifiers).size(14)})
      .spacing(spacing::line);
}

View ticket(const Order& order, bool busy) {
  const std::string place = order.table_number
                                ? fmt::format("Table {}", *order.table_number)
                                : std::string(service_type_label(order.service_type));
  return ui::container<Message>(
             ui::column<Message>(
                 {ui::row<Message>(
                      {ui::text<Message>(fmt::format("#{}", order.id)).size(text_size::page_title),
                       ui::horizontal_space<Message>(), ui::text<Message>(place).size(18)})
                      .align_y(ui::Align::Center)
                      .width(ui::Fill),
                  ui::text<Message>(std::string(order_status_label(order.status))).size(15),
                  ui::scrollable<Message>(ui::column_of(order.lines, ticket_line).spacing(10)),
                  ticket_button(order, busy)})
                 .spacing(10)
                 .padding(16)
                 .height(ui::Fill))
      .width(320)
      .height(ui::Fill);
}

}  // namespace

View kitchen_display_view(const App& app) {
  // Positions in open_orders, so that only the tickets in view are made as the row scrolls.
  auto tickets = std::make_shared<std::vector<std::size_t>>();
  for (std::size_t i = 0; i < app.open_orders.size(); ++i)
    if (on_ticket(app.open_orders[i])) tickets->push_back(i);
  const std::size_t count = tickets->size();
  View header = ui::row<Message>(
                    {ui::text<Message>("KITCHEN DISPLAY").size(text_size::headline).width(ui::Fill),
                     ui::text<Message>(fmt::format("{} active ticket(s)", count))})
                    .align_y(ui::Align::Center)
                    .width(ui::Fill);
  auto item = [&app, tickets](std::size_t i) -> View {
    // Made only while this view stands, from the list it was drawn from.
    const std::size_t at = (*tickets)[i];
    if (at >= app.open_orders.size()) return ui::space<Message>();
    const Order& order = app.open_orders[at];
    return ticket(order, app.busy).id(fmt::format("ticket-{}", order.id));
  };
  View body =
      count == 0
          ? ui::centred(
                ui::column<Message>(
                    {ui::text<Message>("Kitchen is clear").size(text_size::brand),
                     ui::text<Message>("New tickets appear when the cashier sends an order.")})
                    .spacing(10)
                    .align_x(ui::Align::Center))
          : ui::lazy_row<Message>(count, std::move(item)).spacing(14).height(ui::Fill);
  return ui::column<Message>({std::move(header), std::move(body)})
      .spacing(16)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}
