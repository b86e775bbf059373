/*
 * Tests the strip of held and active orders and its move-to-table picker, plus where the strip
 * sits in the point-of-sale view. order builds an order with fixed lines and totals on a table or
 * as takeaway, table builds a dining table, and strip_app puts orders into a signed-in app. A card
 * is found as a container whose first text is the order's "#" heading, with or without the active
 * mark. Each test renders with active_orders_strip or pos_view and checks card texts, button
 * labels per card, enabled states and the messages sent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/common/widgets.h"
#include "screens/pos.h"
#include "screens/pos_orders.h"
#include "view_test_support.h"

namespace {

OrderLine line_of(int64_t id, std::string name, int64_t cents, uint32_t quantity) {
  OrderLine l;
  l.item = MenuItem{.id = id, .name = std::move(name), .category = "Food", .price_cents = cents};
  l.quantity = quantity;
  return l;
}

// Tea × 2 and Rice × 1 make three items, and the fixed totals give $10.53 whatever the lines. A
// table number makes the order dine-in, and none makes it takeaway.
Order order(int64_t id, std::optional<TableNumber> table, OrderStatus status = OrderStatus::Open) {
  Order o;
  o.id = id;
  o.status = status;
  o.service_type = table ? ServiceType::DineIn : ServiceType::Takeaway;
  o.table_number = table;
  o.updated_at = "2026-12-16T09:05:33";
  o.lines = {line_of(1, "Tea", 250, 2), line_of(2, "Rice", 500, 1)};
  o.totals = OrderTotals{.subtotal_cents = 1000,
                         .discount_cents = 100,
                         .service_charge_cents = 90,
                         .tax_cents = 63,
                         .tip_cents = 0,
                         .total_cents = 1053};
  return o;
}

// The table's id equals its number, so the ids and labels the picker shows match.
DiningTable table(TableNumber number, TableStatus status,
                  std::optional<int64_t> order_id = std::nullopt) {
  return DiningTable{
      .id = number, .number = number, .seats = 4, .status = status, .active_order_id = order_id};
}

App strip_app(std::vector<Order> orders, UserRole role = UserRole::Admin) {
  App app = signed_in_app(role);
  app.open_orders = std::move(orders);
  return app;
}

// The cards of the strip, each as the labels of its buttons, in order.
std::vector<View> cards(const View& root) {
  return ui::find_all(root, [](const ui::Node& n) {
    if (n.kind != ui::Kind::Container) return false;
    auto t = ui::texts_of(n);
    return !t.empty() && (t.front().starts_with("#") || t.front().starts_with("● #"));
  });
}

std::vector<std::vector<std::string>> card_buttons(const View& root) {
  std::vector<std::vector<std::string>> out;
  for (const View& card : cards(root)) out.push_back(button_labels(card));
  return out;
}

using Labels = std::vector<std::vector<std::string>>;

}  // namespace

// The empty-strip line is drawn at size 13, and in Lao it takes the Lao font.
TEST(ActiveOrdersStrip, WithoutOrdersItSaysSoInEitherLanguage) {
  App app = strip_app({});
  EXPECT_EQ(text_node(active_orders_strip(app), "No held or active orders").node().text_size, 13);
  app.language = Language::Lao;
  EXPECT_EQ(text_node(active_orders_strip(app), "ບໍ່ມີອໍເດີທີ່ພັກໄວ້ ຫຼື ກຳລັງໃຊ້ງານ").node().font, lao_font());
}

TEST(ActiveOrdersStrip, ACardShowsPlaceStatusCountTotalTimeAndBreakdown) {
  struct Case {
    Language language;
    std::vector<std::string> texts;
  };
  // The item count sums quantities (2 + 1), the money comes from the stored totals, and the stored
  // timestamp is shown without its "T" and seconds.
  const std::vector<Case> cases = {
      {Language::English,
       {"Active orders:", "#4 · Table 3", "In kitchen · 3 items · $10.53 · 2026-12-16 09:05",
        "Subtotal $10.00 · discount $1.00 · service $0.90 · tax $0.63", "#5 · Takeaway",
        "Open · 3 items · $10.53 · 2026-12-16 09:05"}},
      {Language::Lao,
       {"ອໍເດີທີ່ກຳລັງໃຊ້ງານ:", "#4 · ໂຕະ 3", "ຢູ່ໃນຄົວ · 3 ລາຍການ · $10.53 · 2026-12-16 09:05",
        "ລວມຍ່ອຍ $10.00 · ສ່ວນຫຼຸດ $1.00 · ຄ່າບໍລິການ $0.90 · ພາສີ $0.63", "#5 · ກັບບ້ານ",
        "ເປີດ · 3 ລາຍການ · $10.53 · 2026-12-16 09:05"}},
  };
  for (const Case& c : cases) {
    App app = strip_app({order(4, 3, OrderStatus::SentToKitchen), order(5, std::nullopt)});
    app.language = c.language;
    View strip = active_orders_strip(app);
    for (const std::string& t : c.texts)
      EXPECT_EQ(text_node(strip, t).node().font, font_for(c.language)) << t;
    EXPECT_EQ(cards(strip).size(), 2u);
  }
}

TEST(ActiveOrdersStrip, MergeAndMoveButtonsFollowTheChoicesUnderWay) {
  struct Case {
    const char* what;
    std::vector<Order> orders;
    std::optional<int64_t> merge_source, move_source;
    Labels buttons;
  };
  // Merge appears only with two or more orders, and Move only on table orders. A chosen merge
  // source shows "Cancel merge" and keeps Move, while every other order, takeaway included, offers
  // "Merge here" and loses Move. A chosen move source shows "Cancel move", and the other orders
  // lose both Merge and Move. A merge source left with no second order shows no merge button.
  const std::vector<Case> cases = {
      {"one order on a table", {order(1, 4)}, {}, {}, {{"Resume", "Void", "Send kitchen", "Move"}}},
      {"one takeaway order",
       {order(1, std::nullopt)},
       {},
       {},
       {{"Resume", "Void", "Send kitchen"}}},
      {"two orders, nothing chosen",
       {order(1, 4), order(2, std::nullopt)},
       {},
       {},
       {{"Resume", "Void", "Send kitchen", "Merge", "Move"},
        {"Resume", "Void", "Send kitchen", "Merge"}}},
      {"merge source chosen",
       {order(1, 4), order(2, 5), order(3, std::nullopt)},
       1,
       {},
       {{"Resume", "Void", "Send kitchen", "Cancel merge", "Move"},
        {"Resume", "Void", "Send kitchen", "Merge #1 · Merge here"},
        {"Resume", "Void", "Send kitchen", "Merge #1 · Merge here"}}},
      {"move chosen",
       {order(1, 4), order(2, 5)},
       {},
       1,
       {{"Resume", "Void", "Send kitchen", "Cancel move"}, {"Resume", "Void", "Send kitchen"}}},
      {"a merge source left over with one order",
       {order(1, 4)},
       1,
       {},
       {{"Resume", "Void", "Send kitchen"}}},
  };
  for (const Case& c : cases) {
    App app = strip_app(c.orders);
    app.merge_source_order_id = c.merge_source;
    app.move_source_order_id = c.move_source;
    EXPECT_EQ(card_buttons(active_orders_strip(app)), c.buttons) << c.what;
  }
}

TEST(ActiveOrdersStrip, MergeAndMoveButtonsSendTheirOrders) {
  // One app is reused across cases; each case sets both source ids, so no case inherits the last
  // one's choices.
  App app = strip_app({order(1, 4), order(2, 5)});
  struct Case {
    std::optional<int64_t> merge_source, move_source;
    size_t card;
    std::string label;
    Message sent;
  };
  const std::vector<Case> cases = {
      {{}, {}, 1, "Merge", Message::MergeSourceSelected{2}},
      {{}, {}, 1, "Move", Message::MoveOrderPressed{2}},
      {1, {}, 0, "Cancel merge", Message::MergeSourceSelected{std::nullopt}},
      {1, {}, 1, "Merge #1 · Merge here", Message::MergeIntoPressed{1, 2}},
      {{}, 2, 1, "Cancel move", Message::MoveCancelled{}},
      {{}, {}, 0, "Resume", Message::ResumeOrderPressed{1}},
      {{}, {}, 0, "Void", Message::VoidOrderPressed{1}},
  };
  for (const Case& c : cases) {
    app.merge_source_order_id = c.merge_source;
    app.move_source_order_id = c.move_source;
    auto all = cards(active_orders_strip(app));
    ASSERT_GT(all.size(), c.card);
    EXPECT_EQ(button_node(all[c.card], c.label).press_message(), c.sent) << c.label;
  }
}

TEST(ActiveOrdersStrip, TheNextStatusButtonFollowsTheOrdersStatus) {
  struct Case {
    OrderStatus status;
    std::optional<std::string> label;
    OrderStatus next;
  };
  // Each status's button sends the next status: open, sent to kitchen, ready, billing. A billing
  // order has no status button and shows only Resume and Void.
  const std::vector<Case> cases = {
      {OrderStatus::Open, "Send kitchen", OrderStatus::SentToKitchen},
      {OrderStatus::SentToKitchen, "Mark ready", OrderStatus::Ready},
      {OrderStatus::Ready, "Start billing", OrderStatus::Billing},
      {OrderStatus::Billing, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    // The strip's cards are made from the state while the view is read: it must outlive them.
    const App app = strip_app({order(9, std::nullopt, c.status)});
    View strip = active_orders_strip(app);
    const std::vector<std::string> labels = button_labels(strip);
    if (!c.label) {
      EXPECT_EQ(labels, (std::vector<std::string>{"Resume", "Void"}));
      continue;
    }
    EXPECT_EQ(button_node(strip, *c.label).press_message(),
              Message(Message::SetOrderStatusPressed{9, c.next}));
  }
}

TEST(ActiveOrdersStrip, OnlyAnIdleAdministratorCanVoid) {
  struct Case {
    std::optional<UserRole> role;
    bool busy;
    bool acts;
  };
  // Void acts only for a signed-in administrator who is not busy. With no user signed in it is
  // disabled as for staff.
  const std::vector<Case> cases = {
      {UserRole::Admin, false, true},
      {UserRole::Admin, true, false},
      {UserRole::Staff, false, false},
      {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    App app = strip_app({order(1, 2), order(2, 3)});
    app.current_user = c.role ? std::optional<User>(test_user(*c.role)) : std::nullopt;
    app.busy = c.busy;
    View strip = active_orders_strip(app);
    for (const View& card : cards(strip))
      EXPECT_EQ(button_node(card, "Void").enabled(), c.acts) << c.busy;
    // Staff still resume and advance orders.
    EXPECT_EQ(button_node(strip, "Resume").enabled(), !c.busy);
  }
}

// The edited order's card gets the "● " mark and a bordered box, and a disabled "Editing" button
// takes the place of Resume; other cards stay plain.
TEST(ActiveOrdersStrip, TheOrderBeingEditedIsMarkedAndCannotBeResumed) {
  App app = strip_app({order(7, 2), order(8, 3)});
  app.active_order_id = 7;
  auto all = cards(active_orders_strip(app));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(ui::texts(all[0]).front(), "● #7 · Table 2");
  EXPECT_EQ(all[0].node().style, ui::ContainerStyle::BorderedBox);
  EXPECT_FALSE(button_node(all[0], "Editing").enabled());
  EXPECT_FALSE(ui::find_button(all[0], "Resume"));
  EXPECT_EQ(ui::texts(all[1]).front(), "#8 · Table 3");
  EXPECT_EQ(all[1].node().style, ui::ContainerStyle::Plain);
  EXPECT_EQ(button_node(all[1], "Resume").press_message(), Message(Message::ResumeOrderPressed{8}));
}

TEST(ActiveOrdersStrip, WhileBusyNoButtonOfTheStripOrThePickerActs) {
  App app = strip_app({order(1, 2), order(2, std::nullopt, OrderStatus::Ready)});
  app.tables = {table(5, TableStatus::Vacant)};
  app.move_source_order_id = 1;
  app.busy = true;
  const auto buttons = ui::find_all_by_kind(active_orders_strip(app), ui::Kind::Button);
  // Two cards with resume, void and a status button make six; order 1, the move source, shows
  // "Cancel move" in place of Move, and the picker adds table 5, making eight.
  EXPECT_EQ(buttons.size(), 8u);  // resume, void, status on each card; cancel move; table 5
  for (const View& b : buttons) EXPECT_FALSE(b.enabled()) << ui::texts(b).front();
}

TEST(MovePicker, ListsTheVacantTablesOtherThanTheSourcesOwn) {
  // The picker lists vacant tables in the order given, leaving out the source order's own table.
  // When the source is not among the open orders its table is unknown, so table 3 is listed and
  // there is no "Cancel move".
  const std::vector<DiningTable> tables = {
      table(1, TableStatus::Vacant),   table(2, TableStatus::Occupied, 9),
      table(3, TableStatus::Vacant),  // the source's, freed meanwhile
      table(4, TableStatus::Reserved), table(5, TableStatus::Billing),
      table(12, TableStatus::Vacant),
  };
  struct Case {
    const char* what;
    std::vector<Order> orders;
    std::vector<std::string> buttons;
  };
  const std::vector<Case> cases = {
      {"source on table 3", {order(7, 3), order(9, 2)}, {"Cancel move", "1", "12"}},
      {"source no longer open", {order(9, 2)}, {"1", "3", "12"}},
  };
  for (const Case& c : cases) {
    App app = strip_app(c.orders);
    app.tables = tables;
    app.move_source_order_id = 7;
    View strip = active_orders_strip(app);
    std::vector<std::string> labels = button_labels(strip);
    // Per-card buttons are removed so only the move buttons and the picker's table buttons remain
    // to compare.
    std::erase_if(labels, [](const std::string& l) {
      return l == "Resume" || l == "Void" || l == "Send kitchen";
    });
    EXPECT_EQ(labels, c.buttons) << c.what;
    // The picker's heading names the source id even when that order is no longer open.
    text_node(strip, "Move #7 Move order to table:");
    EXPECT_EQ(button_node(strip, "12").press_message(),
              Message(Message::MoveToTableSelected{7, 12}));
  }
  // Without a move under way there is no picker.
  App app = strip_app({order(7, 3)});
  app.tables = tables;
  EXPECT_FALSE(ui::find_button(active_orders_strip(app), "12"));
}

TEST(MovePicker, InLaoTheLineIsTranslatedAndTheTableNumbersCarryNoFont) {
  App app = strip_app({order(7, 3)});
  app.language = Language::Lao;
  app.tables = {table(1, TableStatus::Vacant)};
  app.move_source_order_id = 7;
  View strip = active_orders_strip(app);
  EXPECT_EQ(text_node(strip, "ຍ້າຍ #7 ຍ້າຍອໍເດີໄປໂຕະ:").node().font, lao_font());
  // Table numbers in the picker use the default font even in Lao.
  EXPECT_TRUE(text_node(strip, "1").node().font.is_default());
  EXPECT_EQ(ui::texts(button_node(strip, "ຍົກເລີກການຍ້າຍ")).front(), "ຍົກເລີກການຍ້າຍ");
}

TEST(PosView, TheStripStandsBetweenTheOrderTypeBlockAndTheMenu) {
  App app = strip_app({order(3, 1)});
  app.screen = Screen::Pos;
  // Positions are taken from the view's texts in tree order. The ASSERT guards against "Menu"
  // missing, since find would then give the end position.
  const std::vector<std::string> t = ui::texts(pos_view(app));
  auto at = [&](std::string_view s) { return std::ranges::find(t, s) - t.begin(); };
  ASSERT_LT(at("Menu"), std::ssize(t));
  EXPECT_LT(at("✓ Dine in"), at("Active orders:"));
  EXPECT_LT(at("Active orders:"), at("Menu"));
}
