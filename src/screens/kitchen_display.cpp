#include "screens/kitchen_display.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace {

bool on_ticket(const Order& order) {
  return order.status == OrderStatus::SentToKitchen || order.status == OrderStatus::Ready;
}

View ticket_button(const Order& order, bool busy) {
  const bool sent = order.status == OrderStatus::SentToKitchen;
  std::optional<Message> press;
  if (!busy)
    press =
        Message::SetOrderStatusPressed{order.id, sent ? OrderStatus::Ready : OrderStatus::Billing};
  return ui::button<Message>(
             ui::text<Message>(sent ? "MARK READY" : "READY · SEND TO BILLING").center_x())
      .width(ui::Fill)
      .padding(12)
      .on_press(std::move(press));
}

View ticket_line(const OrderLine& line) {
  return ui::column<Message>(
             {ui::text<Message>(fmt::format("{} × {}", line.quantity, line.item.name)).size(20),
              ui::text<Message>(line.modifiers.empty() ? "—" : line.modifiers).size(14)})
      .spacing(3);
}

View ticket(const Order& order, bool busy) {
  const std::string place = order.table_number
                                ? fmt::format("Table {}", *order.table_number)
                                : std::string(service_type_label(order.service_type));
  std::vector<View> lines;
  for (const OrderLine& line : order.lines) lines.push_back(ticket_line(line));
  return ui::container<Message>(
             ui::column<Message>(
                 {ui::row<Message>({ui::text<Message>(fmt::format("#{}", order.id)).size(28),
                                    ui::horizontal_space<Message>(),
                                    ui::text<Message>(place).size(18)})
                      .align_y(ui::Align::Center)
                      .width(ui::Fill),
                  ui::text<Message>(std::string(order_status_label(order.status))).size(15),
                  ui::scrollable<Message>(ui::column<Message>(std::move(lines)).spacing(10)),
                  ticket_button(order, busy)})
                 .spacing(10)
                 .padding(16)
                 .height(ui::Fill))
      .width(320)
      .height(ui::Fill);
}

}  // namespace

View kitchen_display_view(const App& app) {
  std::vector<View> tickets;
  for (const Order& order : app.open_orders)
    if (on_ticket(order)) tickets.push_back(ticket(order, app.busy));
  View header =
      ui::row<Message>({ui::text<Message>("KITCHEN DISPLAY").size(30).width(ui::Fill),
                        ui::text<Message>(fmt::format("{} active ticket(s)", tickets.size()))})
          .align_y(ui::Align::Center)
          .width(ui::Fill);
  View body =
      tickets.empty()
          ? centred(ui::column<Message>(
                        {ui::text<Message>("Kitchen is clear").size(34),
                         ui::text<Message>("New tickets appear when the cashier sends an order.")})
                        .spacing(10)
                        .align_x(ui::Align::Center))
          : ui::scrollable<Message>(
                ui::row<Message>(std::move(tickets)).spacing(14).height(ui::Fill))
                .direction(ui::Direction::Horizontal);
  return ui::column<Message>({std::move(header), std::move(body)})
      .spacing(16)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}
