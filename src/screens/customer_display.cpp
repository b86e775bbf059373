#include "screens/customer_display.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "app/orders/order_rules.h"
#include "app/orders/typed_amounts.h"
#include "util/money.h"

using namespace theme;

namespace {

bool sale_status(const std::string& status) {
  return status.starts_with("Sale #");
}

View customer_header() {
  return ui::row<Message>(
             {logo(72),
              ui::column<Message>(
                  {ui::text<Message>("Quorvanta").size(text_size::brand),
                   ui::text<Message>("Fresh food, prepared for you").size(text_size::body)})
                  .spacing(4)})
      .spacing(16)
      .align_y(ui::Align::Center);
}

View customer_line(const OrderLine& line) {
  const int64_t amount = line.item.price_cents * static_cast<int64_t>(line.quantity);
  return ui::column<Message>(
             {ui::row<Message>(
                  {ui::text<Message>(fmt::format("{} × {}", line.quantity, line.item.name))
                       .size(22)
                       .width(ui::Fill),
                   ui::text<Message>(format_money(amount)).size(22)})
                  .spacing(12),
              ui::text<Message>(line.modifiers).size(text_size::small)})
      .spacing(spacing::line);
}

View customer_cart(const App& app) {
  const OrderTotals totals = cart_totals(app);
  return ui::column<Message>(
             {ui::row<Message>(
                  {ui::text<Message>("Your order").size(text_size::page_title).width(ui::Fill),
                   ui::text<Message>(service_with_table(service_type_label(app.service_type),
                                                        cart_table(app), " · "))
                       .size(18)})
                  .align_y(ui::Align::Center),
              ui::scrollable<Message>(
                  ui::column_of(app.cart, customer_line).spacing(14).width(ui::Fill)),
              ui::row<Message>({ui::text<Message>("TOTAL").size(24).width(ui::Fill),
                                ui::text<Message>(format_money(totals.total_cents)).size(38)})
                  .align_y(ui::Align::Center),
              ui::text<Message>(app.busy ? "Processing payment…" : "Please review your order")
                  .size(18)})
      .spacing(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

View customer_welcome(const App& app) {
  const char* line = sale_status(app.status) ? "Thank you for your order!"
                                             : "Welcome — your order will appear here";
  return ui::centred(ui::column<Message>({ui::text<Message>(line).size(text_size::headline),
                                          ui::text<Message>(app.status).size(text_size::body)})
                         .spacing(12)
                         .align_x(ui::Align::Center));
}

}  // namespace

View customer_display_view(const App& app) {
  return ui::column<Message>(
             {customer_header(), app.cart.empty() ? customer_welcome(app) : customer_cart(app)})
      .spacing(24)
      .padding(32)
      .width(ui::Fill)
      .height(ui::Fill);
}
