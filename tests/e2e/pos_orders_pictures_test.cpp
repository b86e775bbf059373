/*
 * Builds a fixed lunchtime `App` state in memory with four open orders, eight tables and the table
 * 2 order in the cart. For each of five pictures, it applies that picture's change to a fresh
 * copy, such as opening the move picker or a dialog. Each variant is shown in a `MainProgram` at
 * the main window size, given 300 ms of event processing, and saved as a PNG. This runs once in
 * English and once in Lao, giving ten files. No database stands behind these states, so every
 * figure shown comes from the values set here.
 */
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state.h"
#include "app/windows/windows.h"
#include "main_program/main_program.h"
#include "pictures.h"
#include "qt_driving.h"
#include "signed_in.h"

using namespace qt_driving;

namespace {

// Each line carries its own price in `price_cents`, independent of the menu list prices in
// `lunchtime`; all lines use category 1, "Mains".
OrderLine line_of(int64_t id, std::string name, int64_t cents, uint32_t quantity,
                  std::string modifiers = {}) {
  OrderLine l;
  l.item = MenuItem{.id = id,
                    .name = std::move(name),
                    .category_id = 1,
                    .category = "Mains",
                    .price_cents = cents};
  l.quantity = quantity;
  l.modifiers = std::move(modifiers);
  return l;
}

// Totals use a 10% service charge on the subtotal and 7% tax on the subtotal plus service, both
// truncated by integer division. For order 40, 2 × 550 = 1100 gives a service charge of 110 and
// tax of 1210 × 7 / 100 = 84, for a total of 1294.
Order order(int64_t id, std::optional<TableNumber> table, ServiceType service, OrderStatus status,
            std::vector<OrderLine> lines, std::string updated_at) {
  Order o{.id = id,
          .status = status,
          .service_type = service,
          .table_number = table,
          .totals = {},
          .updated_at = std::move(updated_at),
          .lines = std::move(lines)};
  int64_t subtotal = 0;
  for (const OrderLine& l : o.lines) subtotal += l.item.price_cents * l.quantity;
  o.totals =
      OrderTotals{.subtotal_cents = subtotal,
                  .discount_cents = 0,
                  .service_charge_cents = subtotal / 10,
                  .tax_cents = (subtotal + subtotal / 10) * 7 / 100,
                  .tip_cents = 0,
                  .total_cents = subtotal + subtotal / 10 + (subtotal + subtotal / 10) * 7 / 100};
  return o;
}

// A busy lunchtime: four open orders, the one on table 2 in the cart, table 4's chosen to merge.
App lunchtime(Language language) {
  App app = admin_on(Screen::Pos, language);
  app.status = "Orders refreshed";
  // In basis points, 700 is 7% and 1000 is 10%, the same rates that `order()` applies.
  app.financial_settings.tax_rate_bps = 700;
  app.financial_settings.service_charge_bps = 1000;
  const std::string names[] = {"Chicken soup", "ເຝີງົວ",        "Iced coffee", "ລາບໄກ່",
                               "Croissant",    "Sticky rice", "ເຂົ້າຜັດ",       "Lemonade"};
  // Menu prices run 250, 425, … up to 1475 cents; even indices go to "Mains" and odd ones to the
  // Lao category.
  for (int i = 0; i < 8; ++i)
    app.menu_items.push_back(MenuItem{.id = i + 1,
                                      .name = names[i],
                                      .category_id = 1,
                                      .category = i % 2 ? "ອາຫານ" : "Mains",
                                      .price_cents = 250 + 175 * i});
  const std::vector<OrderLine> cart = {
      line_of(1, "Chicken soup", 450, 2, "no onion"), line_of(2, "ເຝີງົວ", 600, 1),
      line_of(3, "Iced coffee", 300, 3), line_of(6, "Sticky rice", 150, 2)};
  // Order 41 on table 2 holds the same lines as the cart: 900 + 600 + 900 + 300 = 2700 subtotal,
  // 270 service, 207 tax, 3177 total. The takeaway order has no table.
  app.open_orders = {
      order(41, 2, ServiceType::DineIn, OrderStatus::SentToKitchen, cart, "2026-12-16T11:52:10"),
      order(40, 4, ServiceType::DineIn, OrderStatus::Open, {line_of(4, "ລາບໄກ່", 550, 2)},
            "2026-12-16T11:48:03"),
      order(39, std::nullopt, ServiceType::Takeaway, OrderStatus::Ready,
            {line_of(5, "Croissant", 275, 4)}, "2026-12-16T11:40:44"),
      order(38, 6, ServiceType::DineIn, OrderStatus::Billing,
            {line_of(7, "ເຂົ້າຜັດ", 700, 3), line_of(8, "Lemonade", 200, 3)}, "2026-12-16T11:21:09"),
  };
  // The cart, the active order and the selected table all point at order 41, as if it had been
  // resumed.
  app.cart = cart;
  app.active_order_id = 41;
  app.active_order_status = OrderStatus::SentToKitchen;
  app.selected_table = 2;
  app.merge_source_order_id = 40;
  // Tables 1 to 8, each linked to the open order on it; the takeaway order's empty table number
  // matches none of them.
  for (TableNumber n = 1; n <= 8; ++n) {
    DiningTable t{
        .id = n, .number = n, .seats = 4, .status = TableStatus::Vacant, .active_order_id = {}};
    if (n == 2 || n == 4) t.status = TableStatus::Occupied;
    if (n == 6) t.status = TableStatus::Billing;
    if (n == 7) t.status = TableStatus::Reserved;
    for (const Order& o : app.open_orders)
      if (o.table_number == n) t.active_order_id = o.id;
    app.tables.push_back(t);
  }
  return app;
}

// `name` becomes the file name prefix; `set_up` changes a fresh lunchtime state.
struct Picture {
  std::string name;
  std::function<void(App&)> set_up;
};

}  // namespace

// Pictures of the point-of-sale screen's orders and dialogs as a user sees them, for looking
// at: written to the folder QV_SCREENSHOT_DIR names.
TEST(PosOrdersPictures, StripMovePickerAndDialogsInEnglishAndLao) {
  const pictures::Output output;
  const char* out = output.c_str();
  application();
  const std::vector<Picture> pictures = {
      {"strip", [](App&) {}},
      {"move",
       [](App& app) {
         // The merge source is cleared so that only the move picker for order 40 is open.
         app.merge_source_order_id.reset();
         app.move_source_order_id = 40;
       }},
      {"modifiers",
       [](App& app) {
         app.modifiers_line = 0;
         app.modifiers_input = "no onion";
       }},
      {"void",
       [](App& app) {
         app.void_dialog_order_id = 41;
         app.void_error = "Enter a reason for this void";
       }},
      {"split",
       [](App& app) {
         // One quantity per cart line, each no more than that line's quantity (2, 1, 3, 2); the
         // third line is left off the split.
         app.split_dialog = SplitDialog{.quantities = {1, 1, 0, 2},
                                        .discount_text = "1.00",
                                        .tip_text = "0.50",
                                        .method = PaymentMethod::Card,
                                        .error = std::nullopt};
       }},
  };
  for (Language language : {Language::English, Language::Lao}) {
    const std::string lang = language == Language::Lao ? "lo" : "en";
    for (const Picture& p : pictures) {
      // Each picture starts from a new state, so no picture's change carries into the next.
      App app = lunchtime(language);
      p.set_up(app);
      const ui::WindowId id = app.main_window;
      MainProgram program(app);
      program.show(window_settings(kMainWindowWidth, kMainWindowHeight));
      QWidget* main = program.runtime().window(id);
      // The predicate never holds, so this runs the event loop for the full 300 ms to let the
      // window lay out and paint.
      pump_until([] { return false; }, std::chrono::milliseconds(300));
      EXPECT_TRUE(main->grab().save(
          QString::fromStdString(std::string(out) + "/" + p.name + "_" + lang + ".png")));
      // Closed before the next picture builds its own program and window.
      main->close();
    }
  }
}
