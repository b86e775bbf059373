/*
 * Builds the customer and kitchen display views from hand-made App values and checks the drawn
 * tree. It covers which headline the customer screen picks from the status line, its cart lines
 * and live total, and which orders become kitchen tickets with which buttons. item and line build
 * menu items and order lines with only the fields these views read. test_app, test_order,
 * text_node and button_node come from the view test support.
 */
#include <gtest/gtest.h>

#include "screens/customer_display.h"
#include "screens/kitchen_display.h"
#include "view_test_support.h"

namespace {

// Only id, name and price are set; the rest keep MenuItem's defaults.
MenuItem item(int64_t id, std::string name, int64_t price_cents) {
  MenuItem i;
  i.id = id;
  i.name = std::move(name);
  i.price_cents = price_cents;
  return i;
}

OrderLine line(MenuItem i, uint32_t quantity, std::string modifiers = "") {
  OrderLine l;
  l.item = std::move(i);
  l.modifiers = std::move(modifiers);
  l.quantity = quantity;
  return l;
}

}  // namespace

TEST(CustomerDisplayView, WelcomeOrThankYouByTheStatusLine) {
  struct Case {
    std::string status;
    const char* headline;
  };
  // Only a status that begins with "Sale #" gives the thank-you headline. "Sale " alone, a
  // lowercase "sale" and "Split sale #" all keep the welcome, and the status line itself is drawn
  // below at size 16.
  const Case cases[] = {
      {"Sale #12 complete — receipt printed", "Thank you for your order!"},
      {"Sale #3 saved; printer: IO error: refused", "Thank you for your order!"},
      {"Sale #", "Thank you for your order!"},
      {"Loading menu…", "Welcome — your order will appear here"},
      {"Ready — select a menu item", "Welcome — your order will appear here"},
      {"Split sale #4 saved — printing receipt…", "Welcome — your order will appear here"},
      {"Sale ", "Welcome — your order will appear here"},
      {"sale #1 saved", "Welcome — your order will appear here"},
      {"", "Welcome — your order will appear here"},
  };
  for (const Case& c : cases) {
    App app = test_app();
    app.status = c.status;
    View v = customer_display_view(app);
    EXPECT_EQ(text_node(v, c.headline).node().text_size, 30.f) << c.status;
    EXPECT_EQ(text_node(v, c.status).node().text_size, 16.f);
    EXPECT_FALSE(ui::find_by_text(v, "Your order"));
  }
}

TEST(CustomerDisplayView, HeaderWithTheLogo) {
  View v = customer_display_view(test_app());
  EXPECT_EQ(v.node().spacing, 24.f);
  EXPECT_EQ(v.node().padding, ui::Padding(32));
  EXPECT_EQ(text_node(v, "Quorvanta").node().text_size, 34.f);
  // One image, 72 wide, and no buttons or inputs: the display is look-only.
  auto images = ui::find_all_by_kind(v, ui::Kind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].node().width, ui::Length(72));
  EXPECT_TRUE(ui::find_all_by_kind(v, ui::Kind::Button).empty());
  EXPECT_TRUE(ui::find_all_by_kind(v, ui::Kind::TextInput).empty());
}

TEST(CustomerDisplayView, CartLinesAndServiceLine) {
  App app = test_app();
  app.selected_table = 4;
  // 2 × 450 cents gives $9.00 and 1 × 100 gives $1.00, so the total reads $10.00.
  app.cart = {line(item(1, "Laap", 450), 2, "no chili"), line(item(2, "Sticky rice", 100), 1)};
  View v = customer_display_view(app);
  EXPECT_EQ(text_node(v, "Your order").node().text_size, 28.f);
  EXPECT_EQ(text_node(v, "Dine in · Table 4").node().text_size, 18.f);
  EXPECT_EQ(text_node(v, "2 × Laap").node().text_size, 22.f);
  EXPECT_EQ(text_node(v, "$9.00").node().text_size, 22.f);
  EXPECT_EQ(text_node(v, "no chili").node().text_size, 13.f);
  text_node(v, "1 × Sticky rice");
  text_node(v, "$1.00");
  EXPECT_EQ(text_node(v, "$10.00").node().text_size, 38.f);
  EXPECT_EQ(text_node(v, "TOTAL").node().text_size, 24.f);
  EXPECT_EQ(text_node(v, "Please review your order").node().text_size, 18.f);
  // While the cart has lines, the status line is no longer drawn.
  EXPECT_FALSE(ui::find_by_text(v, app.status));

  app.service_type = ServiceType::Takeaway;
  // busy swaps in the processing line on the customer's screen.
  app.busy = true;
  v = customer_display_view(app);
  text_node(v, "Takeaway");
  text_node(v, "Processing payment…");
  app.service_type = ServiceType::Delivery;
  text_node(customer_display_view(app), "Delivery");
}

TEST(CustomerDisplayView, LiveTotalFollowsTheTotalsRule) {
  struct Case {
    const char* name;
    FinancialSettings settings;
    std::string discount, tip;
    const char* total;
  };
  // Every case uses one 1100-cent line. Exclusive 10% tax gives 1100 + 110 = $12.10, while
  // inclusive tax stays at $11.00. A discount and tip give 1100 − 100 + 50 = $10.50. A service
  // charge after the discount is 10% of 1000, which is 100, so $11.00. Unreadable, negative or
  // three-decimal inputs count as 0, and a $50 discount clamps the total to $0.00.
  const Case cases[] = {
      {"inclusive tax is not added",
       {.tax_rate_bps = 1000, .tax_inclusive = true},
       "",
       "",
       "$11.00"},
      {"exclusive tax is added", {.tax_rate_bps = 1000}, "", "", "$12.10"},
      {"discount and tip", {}, "1.00", "0.50", "$10.50"},
      {"service charge after discount", {.service_charge_bps = 1000}, "1.00", "", "$11.00"},
      {"negative tip counts as 0", {}, "", "-2", "$11.00"},
      {"three-decimal discount counts as 0", {}, "1.005", "", "$11.00"},
      {"unreadable discount and tip count as 0", {}, "abc", "1,50", "$11.00"},
      {"discount above the subtotal clamps", {}, "50", "", "$0.00"},
  };
  for (const Case& c : cases) {
    App app = test_app();
    app.cart = {line(item(1, "Pho", 1100), 1)};
    app.financial_settings = c.settings;
    app.discount_input = c.discount;
    app.tip_input = c.tip;
    EXPECT_TRUE(ui::find_by_text(customer_display_view(app), c.total)) << c.name;
  }
}

TEST(KitchenDisplayView, TicketsForKitchenAndReadyOrdersOnly) {
  App app = test_app();
  // Only the Ready (#7) and SentToKitchen (#5) orders become tickets; Open #6 and Billing #4 are
  // left off. Tickets keep the list's order, and each button moves its order one step: Ready to
  // Billing, and in kitchen to Ready.
  app.open_orders = {
      test_order(7, OrderStatus::Ready, 3, {line(item(1, "Laap", 450), 2, "extra herbs")}),
      test_order(6, OrderStatus::Open, 2, {line(item(2, "Soup", 300), 1)}),
      test_order(5, OrderStatus::SentToKitchen, std::nullopt, {line(item(3, "Rice", 100), 1)},
                 ServiceType::Takeaway),
      test_order(4, OrderStatus::Billing, 1, {line(item(4, "Tea", 50), 1)}),
  };
  View v = kitchen_display_view(app);
  EXPECT_EQ(text_node(v, "KITCHEN DISPLAY").node().text_size, 30.f);
  text_node(v, "2 active ticket(s)");
  EXPECT_EQ(button_labels(v), (std::vector<std::string>{"READY · SEND TO BILLING", "MARK READY"}));
  EXPECT_EQ(button_node(v, "READY · SEND TO BILLING").press_message(),
            Message(Message::SetOrderStatusPressed{7, OrderStatus::Billing}));
  EXPECT_EQ(button_node(v, "MARK READY").press_message(),
            Message(Message::SetOrderStatusPressed{5, OrderStatus::Ready}));
  EXPECT_EQ(text_node(v, "#7").node().text_size, 28.f);
  EXPECT_EQ(text_node(v, "Table 3").node().text_size, 18.f);
  EXPECT_EQ(text_node(v, "Ready").node().text_size, 15.f);
  EXPECT_EQ(text_node(v, "2 × Laap").node().text_size, 20.f);
  EXPECT_EQ(text_node(v, "extra herbs").node().text_size, 14.f);
  text_node(v, "#5");
  text_node(v, "Takeaway");
  text_node(v, "In kitchen");
  EXPECT_EQ(text_node(v, "—").node().text_size, 14.f);
  EXPECT_FALSE(ui::find_by_text(v, "#6"));
  EXPECT_FALSE(ui::find_by_text(v, "#4"));

  // Tickets are counted as containers 320 wide, one for each order shown.
  auto tickets = ui::find_all(v, [](const ui::Node& n) {
    return n.kind == ui::Kind::Container && n.width == ui::Length(320);
  });
  EXPECT_EQ(tickets.size(), 2u);
}

TEST(KitchenDisplayView, TicketButtonsInertWhileBusy) {
  App app = test_app();
  app.busy = true;
  app.open_orders = {test_order(2, OrderStatus::SentToKitchen, 1, {line(item(1, "Laap", 450), 1)}),
                     test_order(1, OrderStatus::Ready, 2, {line(item(1, "Laap", 450), 1)})};
  View v = kitchen_display_view(app);
  // While busy, the buttons are still drawn but carry no press message.
  EXPECT_FALSE(button_node(v, "MARK READY").press_message());
  EXPECT_FALSE(button_node(v, "READY · SEND TO BILLING").press_message());
}

TEST(KitchenDisplayView, ClearWithoutTickets) {
  App app = test_app();
  // An Open order alone leaves the kitchen clear, with no buttons.
  app.open_orders = {test_order(1, OrderStatus::Open, 1, {line(item(1, "Laap", 450), 1)})};
  View v = kitchen_display_view(app);
  text_node(v, "0 active ticket(s)");
  EXPECT_EQ(text_node(v, "Kitchen is clear").node().text_size, 34.f);
  text_node(v, "New tickets appear when the cashier sends an order.");
  EXPECT_TRUE(ui::find_all_by_kind(v, ui::Kind::Button).empty());
}
