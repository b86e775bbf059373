#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "orders_fixture.h"

namespace {

class PosOrdersFlowTest : public OrdersTest {
 protected:
  // The layer of the open dialog, where its own "+" and "Cancel" are, apart from the screen's.
  static std::optional<ui::Element<Message>> dialog(const Driver& d) {
    return ui::find(d.main_view(), [](const ui::Node& n) { return n.kind == ui::Kind::Opaque; });
  }
  // Presses the button with that label in the card whose title is `title`, or in the dialog.
  static void press(Driver& d, std::optional<ui::Element<Message>> within, std::string_view label) {
    ASSERT_TRUE(within) << label;
    auto button = ui::find_button(*within, label);
    ASSERT_TRUE(button) << "no button \"" << label << "\"";
    auto m = button->press_message();
    ASSERT_TRUE(m) << "button \"" << label << "\" is disabled";
    d.send(std::move(*m));
  }
  static std::optional<ui::Element<Message>> card(const Driver& d, std::string_view title) {
    return ui::find(d.main_view(), [title](const ui::Node& n) {
      if (n.kind != ui::Kind::Container) return false;
      auto t = ui::texts_of(n);
      return !t.empty() && t.front() == title;
    });
  }
  static void hold(Driver& d, std::string_view table_chip,
                   std::initializer_list<const char*> items) {
    d.click(table_chip);
    for (const char* item : items) d.click(item);
    d.click("Hold order");
    EXPECT_TRUE(d.app().cart.empty()) << d.app().status;
  }
};

}  // namespace

// Through the screen's own buttons only: two held orders merged, moved, part paid as a split
// check, and the rest voided with a reason.
TEST_F(PosOrdersFlowTest, MergeMoveSplitAndVoidFromTheStripAndItsDialogs) {
  Driver d = set_up_restaurant();
  hold(d, "[1 · Vacant]", {"Espresso"});
  hold(d, "2 · Vacant", {"Espresso", "Croissant"});
  ASSERT_EQ(d.app().open_orders.size(), 2u);
  const int64_t first = d.app().open_orders[1].id, second = d.app().open_orders[0].id;
  const std::string first_title = fmt::format("#{} · Table 1", first);
  const std::string second_title = fmt::format("#{} · Table 2", second);

  press(d, card(d, second_title), "Merge");
  press(d, card(d, second_title), "Cancel merge");
  EXPECT_FALSE(d.app().merge_source_order_id);
  press(d, card(d, second_title), "Merge");
  press(d, card(d, first_title), fmt::format("Merge #{} · Merge here", second));
  ASSERT_EQ(d.app().open_orders.size(), 1u) << d.app().status;
  EXPECT_EQ(d.app().open_orders[0].id, first);
  EXPECT_EQ(d.app().status, "Orders refreshed");

  press(d, card(d, first_title), "Move");
  EXPECT_TRUE(ui::find_by_text(d.main_view(), fmt::format("Move #{} Move order to table:", first)));
  d.click("5");
  EXPECT_EQ(d.app().open_orders.at(0).table_number, 5) << d.app().status;
  EXPECT_FALSE(ui::find_button(d.main_view(), "Cancel move"));

  const std::string moved_title = fmt::format("#{} · Table 5", first);
  press(d, card(d, moved_title), "Resume");
  EXPECT_TRUE(card(d, fmt::format("● {}", moved_title)));
  d.click("Split bill");
  // One of the two espressos on this check, paid by card.
  const size_t espresso = d.app().cart[0].item.name == "Espresso" ? 0 : 1;
  auto pluses = ui::find_all(*dialog(d), [](const ui::Node& n) {
    return n.kind == ui::Kind::Button && ui::texts_of(n) == std::vector<std::string>{"+"};
  });
  ASSERT_EQ(pluses.size(), 2u);
  d.send(*pluses[espresso].press_message());
  auto method = ui::find_all_by_kind(*dialog(d), ui::Kind::PickList);
  ASSERT_EQ(method.size(), 1u);
  d.send(*method[0].select_message("Card"));
  press(d, dialog(d), "Charge split");
  EXPECT_FALSE(d.app().split_dialog) << d.app().status;
  EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE payment_method = 'card'"), 1);
  ASSERT_EQ(d.app().open_orders.size(), 1u);

  press(d, card(d, fmt::format("● {}", moved_title)), "Void");
  press(d, dialog(d), "Confirm void");
  EXPECT_EQ(d.app().void_error, "Enter a reason for this void");
  d.type("Required reason…", "Guest left");
  press(d, dialog(d), "Confirm void");
  EXPECT_FALSE(d.app().void_dialog_order_id) << d.app().void_error.value_or("");
  EXPECT_TRUE(d.app().open_orders.empty());
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "No held or active orders"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders WHERE status = 'cancelled'"), 2);
}
