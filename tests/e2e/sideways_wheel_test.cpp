#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "signed_in.h"
#include "ui_qt/events.h"
#include "window_layout.h"

using namespace window_layout;

namespace {

// Fourteen categories of dishes, more chips than a strip shows.
std::vector<MenuItem> dishes_in_many_categories() {
  std::vector<MenuItem> items = sample_menu(28);
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i].category = fmt::format("House category {:02}", i % 14 + 1);
  return items;
}

struct Case {
  const char* strip;
  App app;
  QSize size;
  std::string far;  // a button or text at the strip's far end
  // A text the strip shows at first, for a strip that makes its far end only when it scrolls
  // there; none when the far end is made at once.
  std::string near{};
};

std::vector<Case> every_strip() {
  App tables = crowded_register();
  tables.tables = sample_tables(9);
  App chips = crowded_register();
  chips.menu_items = dishes_in_many_categories();
  App menu = admin_on(Screen::Menu);
  menu.menu_items = dishes_in_many_categories();
  App orders = crowded_register();
  for (int64_t id = 37; id > 29; --id) {
    Order order = orders.open_orders.back();
    order.id = id;
    orders.open_orders.push_back(order);
  }
  App move = crowded_register();
  move.tables = sample_tables(40);
  move.move_source_order_id = 41;
  return {
      {"navigation bar", admin_on(Screen::Receipts), {1024, 768}, "Sign out"},
      {"table strip", tables, {1280, 800}, "9 · Vacant"},
      {"register's category strip", chips, {1280, 800}, "House category 14"},
      {"menu screen's category strip", menu, {1280, 800}, "House category 14"},
      {"order strip", orders, {1280, 800}, "#30 · Table 2", "Active orders:"},
      {"table picker of a move", move, {1280, 800}, "40", "Move #41 Move order to table:"},
  };
}

// The button, or else the text, reading `text`.
QWidget* shown(QWidget* window, const std::string& text) {
  if (QPushButton* b = qt_driving::button(window, text)) return b;
  return qt_driving::label(window, text);
}

// A notch of the wheel over what lies in the middle of the strip.
void wheel_over(QScrollArea* strip, int dy) {
  QWidget* under = strip->viewport()->childAt(strip->viewport()->rect().center());
  wheel_once(under ? under : strip->viewport(), dy);
}

}  // namespace

// The wheel turned down over a strip that scrolls sideways scrolls it to the right, notch by
// notch, until its far end shows; turned up it goes back. Tables 8 and 9 of the register at its
// own size are reached so, and the administrator's buttons of a bar at 1024 wide.
TEST(SidewaysWheel, EveryStripScrollsSidewaysUnderTheWheel) {
  for (Case& c : every_strip()) {
    Opened window(c.app, c.size);
    ASSERT_TRUE(window.main) << c.strip;
    QWidget* far = shown(window.main, c.far);
    QWidget* start = c.near.empty() ? far : shown(window.main, c.near);
    ASSERT_NE(start, nullptr) << c.strip << ": no " << (c.near.empty() ? c.far : c.near);
    std::vector<QScrollArea*> around = scrollers_around(start);
    ASSERT_FALSE(around.empty()) << c.strip;
    QScrollArea* strip = around.front();
    QScrollBar* sideways = strip->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << c.strip << ": everything fits, nothing to scroll";
    auto far_seen = [&] {
      far = shown(window.main, c.far);
      return far && seen_whole(far);
    };
    ASSERT_FALSE(far_seen()) << c.strip;

    int notches = 0;
    for (; notches < 100 && !far_seen(); ++notches) {
      const int before = sideways->value();
      wheel_over(strip, -120);
      ASSERT_GT(sideways->value(), before) << c.strip << " after " << notches << " notches";
    }
    EXPECT_TRUE(far_seen()) << c.strip;
    for (int i = 0; i < notches + 5; ++i) wheel_over(strip, 120);
    EXPECT_EQ(sideways->value(), 0) << c.strip;
  }
}
