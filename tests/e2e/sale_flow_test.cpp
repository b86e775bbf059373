/*
 * Runs the whole program on a fresh home, with a Listener standing in as the receipt printer. A
 * full card sale is rung up through the widgets, as a user would. The test sets up the restaurant,
 * rings up two espressos and a croissant with a 1.00 discount, and switches payment to Card with a
 * key press. After paying, it checks the status text, the stored sale and its items in the
 * database, and the bytes the printer received. Finally it checks that the register is cleared and
 * the customer display says thanks.
 */
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <QComboBox>
#include <QKeyEvent>

#include "../output/listener.h"
#include "database/access/statement.h"
#include "fresh_home.h"
#include "qt_driving.h"
#include "running.h"

using namespace qt_driving;
using namespace std::chrono_literals;

namespace {

// The fixture supplies home_ and printer_, which the test uses.
class SaleFlow : public PrinterHome<Listener> {};

// Returns the pick list only when exactly one is on view. With none, or with two or more, it
// returns nullptr, so the test never drives the wrong list.
QComboBox* only_pick_list(QWidget* window) {
  QComboBox* found = nullptr;
  for (QComboBox* c : window->findChildren<QComboBox*>())
    if (c->isVisible()) {
      if (found) return nullptr;
      found = c;
    }
  return found;
}

// Reads one value from the database over a read-only connection. A failed connection or query
// records a failed expectation and yields T{}, so the test continues to its later checks.
template <class T>
T value(const std::string& db_path, const std::string& sql) {
  auto c = db::connect_read_only(db_path);
  EXPECT_TRUE(c) << c.error();
  if (!c) return T{};
  auto v = db::query_value<T>(*c, sql);
  EXPECT_TRUE(v) << sql << ": " << v.error();
  return v.value_or(T{});
}

}  // namespace

TEST_F(SaleFlow, ACardSaleRungUpOnTheRegisterIsStoredPrintedAndThankedFor) {
  Running app(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant_printing_to(app, printer_.port()));
  press(app.main, "POS");

  // The menu a new restaurant starts with.
  ASSERT_TRUE(pump_until([&] { return button(app.main, "Croissant"); }));
  press(app.main, "Espresso");
  press(app.main, "Croissant");
  ASSERT_TRUE(pump_until([&] { return label(app.main, "2 items"); }));
  press(app.main, "+");  // the first line's
  ASSERT_TRUE(pump_until([&] { return label(app.main, "3 items") && label(app.main, "$5.00"); }));
  fill(app.main, "Discount", "1.00");
  ASSERT_TRUE(label(app.main, "$7.20"));  // 2 × 2.50 + 3.20 - 1.00

  QComboBox* method = only_pick_list(app.main);
  ASSERT_NE(method, nullptr);
  ASSERT_EQ(method->currentText().toStdString(), "Cash");
  method->setFocus();
  // Down moves the payment list from Cash to the entry after it. The program's state must then
  // follow with Card.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(method, &down);
  ASSERT_TRUE(pump_until([&] { return app.state().payment_method == PaymentMethod::Card; }));
  EXPECT_EQ(method->currentText().toStdString(), "Card");

  press(app.main, "Pay & close order");
  // The print runs as a task. Waiting for idle and a status ending in "printed" makes sure the
  // sale row exists before it is queried.
  ASSERT_TRUE(pump_until([&] { return app.idle() && app.state().status.ends_with("printed"); }))
      << app.state().status;
  const std::string& db_path = app.state().db_path;
  // The newest sale is taken as the one with the highest id.
  const auto sale = value<int64_t>(db_path, "SELECT max(id) FROM sales");
  EXPECT_EQ(app.state().status, fmt::format("Sale #{} complete — receipt printed", sale));

  const std::string sale_row = fmt::format(
      "SELECT payment_method || ' ' || subtotal_cents || ' ' || discount_cents || ' ' || "
      "total_cents FROM sales WHERE id = {}",
      sale);
  // The amounts are stored in cents: 820 = 2 × 250 + 320, minus 100 gives 720.
  EXPECT_EQ(value<std::string>(db_path, sale_row), "card 820 100 720");
  // The items are sorted by menu item id before the join, giving group_concat a fixed order. The
  // expected string lists Espresso first.
  EXPECT_EQ(value<std::string>(
                db_path, fmt::format("SELECT group_concat(m.name || ' ' || s.quantity || ' ' || "
                                     "s.unit_price_cents, ', ') FROM (SELECT * FROM sale_items "
                                     "ORDER BY menu_item_id) s JOIN menu_items m ON "
                                     "m.id = s.menu_item_id WHERE s.sale_id = {}",
                                     sale)),
            "Espresso 2 250, Croissant 1 320");

  // Waits up to 5 s for the bytes the printer listener received.
  const auto bytes = next_received(printer_, 5s);
  ASSERT_TRUE(bytes);
  expect_all_in(*bytes, {fmt::format("Receipt #{}", sale), "Croissant", "Paid by: Card"});

  // After the sale the register starts over: no lines, no Remove button, an empty discount and
  // Cash again.
  EXPECT_TRUE(label(app.main, "0 items"));
  EXPECT_FALSE(button(app.main, "Remove"));
  EXPECT_EQ(input(app.main, "Discount")->text().toStdString(), "");
  EXPECT_EQ(method->currentText().toStdString(), "Cash");
  // The customer display has its own window, which must show the thanks once the sale closes.
  const auto& customer = app.state().customer_display_window;
  ASSERT_TRUE(customer);
  EXPECT_TRUE(pump_until([&] {
    return label(app.program->runtime().window(*customer), "Thank you for your order!");
  }));
}
