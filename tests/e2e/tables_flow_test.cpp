#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "database/access/statement.h"
#include "fresh_home.h"
#include "qt_driving.h"
#include "running.h"

using namespace qt_driving;

namespace {

class TablesFlow : public FreshHome {};

int64_t count_in(const Running& app, const std::string& sql) {
  auto c = db::connect_read_only(app.state().db_path);
  if (!c) return -1;
  return db::query_value<int64_t>(*c, sql).value_or(-1);
}

// Replaces the whole text of the input, as select-all and typing do.
void retype(QWidget* window, const std::string& placeholder, const std::string& text) {
  QLineEdit* e = shown_input(window, placeholder);
  ASSERT_NE(e, nullptr) << placeholder;
  e->selectAll();
  type(e, text);
  EXPECT_EQ(e->text().toStdString(), text);
}

// The list makes widgets for the cards in view only: a card below them is scrolled to.
bool form_closed_scrolling_to(const Running& app, const std::string& text) {
  return pump_until([&] { return app.idle() && !app.state().table_form; }) &&
         scroll_down_until(app.main, [&] { return label(app.main, text); });
}

void scroll_to_top(QWidget* window) {
  for (QScrollArea* area : window->findChildren<QScrollArea*>())
    area->verticalScrollBar()->setValue(0);
  pump_until([] { return false; }, std::chrono::milliseconds(100));
}

}  // namespace

TEST_F(TablesFlow, AnAddedTableAndARenumberedOneWhoseHeldOrderMovesWithIt) {
  Running app(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant(app));

  // An order held on table 3.
  ASSERT_TRUE(app.idle_with("3 · Vacant"));
  press(app.main, "3 · Vacant");
  ASSERT_TRUE(pump_until([&] { return app.state().selected_table == 3; }));
  press(app.main, "Espresso");
  ASSERT_TRUE(pump_until([&] { return !app.state().cart.empty(); }));
  press(app.main, "Hold order");
  ASSERT_TRUE(pump_until([&] { return app.idle() && app.state().cart.empty(); }))
      << app.state().status;
  ASSERT_EQ(app.state().open_orders.size(), 1u) << app.state().status;
  const int64_t order = app.state().open_orders.front().id;
  EXPECT_EQ(count_in(app, fmt::format("SELECT table_number FROM orders WHERE id = {}", order)), 3);

  press(app.main, "Tables");
  ASSERT_TRUE(app.idle_with("+ Add table"));
  EXPECT_TRUE(label(app.main, fmt::format("4 seats · Order #{}", order)));
  press(app.main, "+ Add table");
  ASSERT_TRUE(pump_until([&] { return label(app.main, "Add table"); }));
  fill(app.main, "1", "12");
  retype(app.main, "2", "6");
  press(app.main, "Save table");
  ASSERT_TRUE(form_closed_scrolling_to(app, "Table 12"))
      << app.state().table_form->error.value_or("");
  EXPECT_EQ(count_in(app, "SELECT seats FROM restaurant_tables WHERE number = 12"), 6);
  scroll_to_top(app.main);

  QPushButton* edit = button_beside(app.main, "Table 3", "Edit");
  ASSERT_NE(edit, nullptr);
  click(edit);
  ASSERT_TRUE(pump_until([&] { return label(app.main, "Edit table"); }));
  retype(app.main, "1", "30");
  press(app.main, "Save table");
  ASSERT_TRUE(form_closed_scrolling_to(app, "Table 30"))
      << app.state().table_form->error.value_or("");
  EXPECT_FALSE(label(app.main, "Table 3"));
  EXPECT_TRUE(label(app.main, fmt::format("4 seats · Order #{}", order)));
  EXPECT_EQ(app.state().tables.back().number, 30);
  EXPECT_EQ(app.state().tables.back().active_order_id, order);

  EXPECT_EQ(count_in(app, fmt::format("SELECT table_number FROM orders WHERE id = {}", order)), 30);
  EXPECT_EQ(count_in(app, "SELECT count(*) FROM orders WHERE table_number = 3"), 0);
  EXPECT_EQ(count_in(app, "SELECT count(*) FROM restaurant_tables WHERE number = 3"), 0);
  EXPECT_EQ(count_in(app, "SELECT seats FROM restaurant_tables WHERE number = 30"), 4);

  // The register offers the order's new table as taken.
  press(app.main, "POS");
  EXPECT_TRUE(app.idle_with("30 · Occupied"));
}
