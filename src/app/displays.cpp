/*
 * Builds the two outside windows' views from `App`. The guests' view is a header above either the
 * cart with its total or, when the cart is empty, a welcome. The kitchen's view holds one ticket
 * for each order in `open_orders` that is sent to the kitchen or ready. Only the tickets' buttons
 * send messages, `SetOrderStatusPressed`, and none while `app.busy`.
 */
#include "app/displays.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "screens/cart_totals.h"
#include "util/money.h"

namespace {

// A status that begins with "Sale #" counts as a finished sale; any other, such as "Ready — select
// a menu item", gives the plain welcome.
bool sale_status(const std::string& status) {
  return status.starts_with("Sale #");
}

// Fills the space it is given and centres its content both ways.
View centred(View content) {
  return ui::container<Message>(std::move(content))
      .width(ui::Fill)
      .height(ui::Fill)
      .center_x()
      .center_y();
}

View customer_header() {
  return ui::row<Message>(
             {logo(72),
              ui::column<Message>({ui::text<Message>("Quorvanta").size(34),
                                   ui::text<Message>("Fresh food, prepared for you").size(16)})
                  .spacing(4)})
      .spacing(16)
      .align_y(ui::Align::Center);
}

// Dine-in shows its table, e.g. table 4 as "Dine in · Table 4"; every other service type shows its
// label alone.
std::string service_line(const App& app) {
  if (app.service_type == ServiceType::DineIn)
    return fmt::format("Dine in · Table {}", app.selected_table);
  return std::string(service_type_label(app.service_type));
}

View customer_line(const OrderLine& line) {
  // Unit price times quantity in cents, widened to 64 bits before the multiplication: 250 cents ×
  // 2 gives 500, shown through `format_money`.
  const int64_t amount = line.item.price_cents * static_cast<int64_t>(line.quantity);
  return ui::column<Message>(
             {ui::row<Message>(
                  {ui::text<Message>(fmt::format("{} × {}", line.quantity, line.item.name))
                       .size(22)
                       .width(ui::Fill),
                   ui::text<Message>(format_money(amount)).size(22)})
                  .spacing(12),
              ui::text<Message>(line.modifiers).size(13)})
      .spacing(3);
}

// The lines scroll between a fixed heading and a fixed total, so a long order keeps its total in
// view.
View customer_cart(const App& app) {
  std::vector<View> lines;
  for (const OrderLine& line : app.cart) lines.push_back(customer_line(line));
  // The total is the one `cart_totals` works out, not a sum of the line amounts shown above.
  const OrderTotals totals = cart_totals(app);
  return ui::column<Message>(
             {ui::row<Message>({ui::text<Message>("Your order").size(28).width(ui::Fill),
                                ui::text<Message>(service_line(app)).size(18)})
                  .align_y(ui::Align::Center),
              ui::scrollable<Message>(
                  ui::column<Message>(std::move(lines)).spacing(14).width(ui::Fill)),
              ui::row<Message>({ui::text<Message>("TOTAL").size(24).width(ui::Fill),
                                ui::text<Message>(format_money(totals.total_cents)).size(38)})
                  .align_y(ui::Align::Center),
              ui::text<Message>(app.busy ? "Processing payment…" : "Please review your order")
                  .size(18)})
      .spacing(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

// Shown only while the cart is empty; after a sale it thanks the guest and the status line below
// names the sale.
View customer_welcome(const App& app) {
  const char* line = sale_status(app.status) ? "Thank you for your order!"
                                             : "Welcome — your order will appear here";
  return centred(ui::column<Message>(
                     {ui::text<Message>(line).size(30), ui::text<Message>(app.status).size(16)})
                     .spacing(12)
                     .align_x(ui::Align::Center));
}

// Only orders sent to the kitchen or ready get a ticket; any other order in `open_orders` is left
// out.
bool on_ticket(const Order& order) {
  return order.status == OrderStatus::SentToKitchen || order.status == OrderStatus::Ready;
}

View ticket_button(const Order& order, bool busy) {
  // The button moves a ticket one step: SentToKitchen to Ready, Ready to Billing, which takes it
  // off the kitchen's display.
  const bool sent = order.status == OrderStatus::SentToKitchen;
  std::optional<Message> press;
  // While busy, `press` stays empty, so the button is given no message.
  if (!busy)
    press =
        Message::SetOrderStatusPressed{order.id, sent ? OrderStatus::Ready : OrderStatus::Billing};
  return ui::button<Message>(
             ui::text<Message>(sent ? "MARK READY" : "READY · SEND TO BILLING").center_x())
      .width(ui::Fill)
      .padding(12)
      .on_press(std::move(press));
}

// An empty modifier text shows as a dash, so every line keeps its second row.
View ticket_line(const OrderLine& line) {
  return ui::column<Message>(
             {ui::text<Message>(fmt::format("{} × {}", line.quantity, line.item.name)).size(20),
              ui::text<Message>(line.modifiers.empty() ? "—" : line.modifiers).size(14)})
      .spacing(3);
}

View ticket(const Order& order, bool busy) {
  // The table number when the order has one, else its service type's label.
  const std::string place = order.table_number
                                ? fmt::format("Table {}", *order.table_number)
                                : std::string(service_type_label(order.service_type));
  std::vector<View> lines;
  for (const OrderLine& line : order.lines) lines.push_back(ticket_line(line));
  // A fixed width of 320 for every ticket, so tickets line up side by side in the kitchen's row.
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

// The header always shows; the emptiness of the cart alone chooses between welcome and cart.
View customer_display_view(const App& app) {
  return ui::column<Message>(
             {customer_header(), app.cart.empty() ? customer_welcome(app) : customer_cart(app)})
      .spacing(24)
      .padding(32)
      .width(ui::Fill)
      .height(ui::Fill);
}

View kitchen_display_view(const App& app) {
  std::vector<View> tickets;
  // The same filter as `on_ticket`, with the busy flag passed to every ticket's button.
  for (const Order& order : app.open_orders)
    if (on_ticket(order)) tickets.push_back(ticket(order, app.busy));
  // The count is of tickets shown, so it leaves out the open orders that are not on a ticket.
  View header =
      ui::row<Message>({ui::text<Message>("KITCHEN DISPLAY").size(30).width(ui::Fill),
                        ui::text<Message>(fmt::format("{} active ticket(s)", tickets.size()))})
          .align_y(ui::Align::Center)
          .width(ui::Fill);
  // No tickets gives a centred message; otherwise the tickets sit in one row that scrolls
  // sideways.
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
