#include "screens/kitchen_display.h"

#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "app/orders/messages.h"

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
      .on_press(unless_busy(busy, OrdersMessages::SetOrderStatusPressed{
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
  auto tickets = app.open_orders | std::views::filter(on_ticket);
  const auto count = std::ranges::distance(tickets);
  View header = ui::row<Message>(
                    {ui::text<Message>("KITCHEN DISPLAY").size(text_size::headline).width(ui::Fill),
                     ui::text<Message>(fmt::format("{} active ticket(s)", count))})
                    .align_y(ui::Align::Center)
                    .width(ui::Fill);
  View body =
      count == 0
          ? ui::centred(
                ui::column<Message>(
                    {ui::text<Message>("Kitchen is clear").size(text_size::brand),
                     ui::text<Message>("New tickets appear when the cashier sends an order.")})
                    .spacing(10)
                    .align_x(ui::Align::Center))
          : ui::scrollable<Message>(
                ui::row_of(tickets, [&](const Order& order) { return ticket(order, app.busy); })
                    .spacing(14)
                    .height(ui::Fill))
                .direction(ui::Direction::Horizontal);
  return ui::column<Message>({std::move(header), std::move(body)})
      .spacing(16)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}
