/*
 * Tests pos_view by building App states with small helpers, rendering the view tree and checking
 * its texts, fonts, which buttons are enabled and the messages they send. register_app signs in on
 * the Pos screen; with_cart and with_saved_order add cart lines and a saved order on top of that.
 * title_of, labels_sending and table_chips each pick one part out of the rendered tree, by text
 * size, by message type or by a " · " in the label. Most tests run a table of cases, rebuilding
 * the App and calling pos_view again for each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/common/widgets.h"
#include "screens/pos.h"
#include "view_test_support.h"

namespace {

// Admin by default; the void test passes Staff to check the role-limited button.
App register_app(UserRole role = UserRole::Admin) {
  return signed_in_app(role, Screen::Pos);
}

// Sets id and number to the same value, so these tests cannot tell which of the two a
// TableSelected message carries.
DiningTable table(TableNumber number, TableStatus status,
                  std::optional<int64_t> order = std::nullopt) {
  DiningTable t;
  t.id = number;
  t.number = number;
  t.status = status;
  t.active_order_id = order;
  return t;
}

// One line of `cents` per unit, `quantity` times.
App with_cart(App app, int64_t cents, uint32_t quantity = 1) {
  app.cart.push_back(OrderLine{
      .item = test_item(1, "Soup", "Mains", cents), .modifiers = "", .quantity = quantity});
  return app;
}

// Sets only the order id and status and leaves the cart alone, so a saved order with an empty cart
// can be built.
App with_saved_order(App app, int64_t id, OrderStatus status) {
  app.active_order_id = id;
  app.active_order_status = status;
  return app;
}

// The header title: the first text of the order column's header row, size 22.
std::string title_of(const View& root) {
  // The first text of exactly 22.0f in traversal order wins, so any earlier text of that size
  // would be returned instead. ADD_FAILURE marks the test failed but carries on, and the empty
  // result then also fails the caller's comparison.
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::Text))
    if (t.node().text_size == 22.0f) return t.content();
  ADD_FAILURE() << "no title";
  return {};
}

// Labels of the buttons that send `Msg`, in drawing order.
template <class Msg>
std::vector<std::string> labels_sending(const View& root) {
  std::vector<std::string> out;
  // Takes the first text of each matching button, so every such button must have at least one
  // text.
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button))
    if (auto m = b.press_message(); m && std::holds_alternative<Msg>(*m))
      out.push_back(ui::texts(b).front());
  return out;
}

// The table chips, each as its label and whether it can be pressed.
std::vector<std::pair<std::string, bool>> table_chips(const View& root) {
  std::vector<std::pair<std::string, bool>> out;
  // A chip is any button whose first text contains " · "; the selected chip comes back in
  // brackets, for example "[1 · Vacant]".
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button)) {
    const std::string label = ui::texts(b).front();
    if (label.find(" · ") != std::string::npos) out.emplace_back(label, b.enabled());
  }
  return out;
}

// With no saved order the clear button reads "Clear draft"; with a saved order it reads "Void
// order" instead.
const std::vector<std::string> kOrderButtons = {"Pay & close order", "Hold order",
                                                "Send to kitchen", "Split bill", "Clear draft"};

}  // namespace

// The default dine-in draft for table 1: every total is zero, every order button is disabled, and
// the ticked dine-in button still sends its own service type.
TEST(PosView, AtStartTheDineInDraftIsEmptyAndItsOrderButtonsAreInert) {
  View root = pos_view(register_app());
  EXPECT_EQ(title_of(root), "Table 1 Order");
  text_node(root, "0 items");
  text_node(root, "Subtotal $0.00");
  text_node(root, "discount -$0.00 · service $0.00");
  text_node(root, "tax $0.00 · Tip $0.00");
  text_node(root, "$0.00");
  for (const std::string& b : kOrderButtons) EXPECT_FALSE(button_node(root, b).enabled()) << b;
  EXPECT_EQ(button_node(root, "✓ Dine in").press_message(),
            Message(Message::ServiceTypeSelected{ServiceType::DineIn}));
  EXPECT_TRUE(ui::find_by_id(root, "menu-search-input").has_value());
}

// Each case has one line of 3 × 250 cents on table 4. With a saved order the title reads "#id ·
// service Order · status", and without one it is just the service name. The send button becomes
// "Update kitchen order" once the order is in the kitchen, and it is disabled for Ready and
// Billing. Split needs a saved order, while hold and pay are enabled whenever there are lines.
TEST(PosView, TheTitleAndTheOrderButtonsFollowTheOrderInTheCart) {
  struct Case {
    ServiceType service;
    std::optional<int64_t> order;
    OrderStatus status;
    Language language;
    std::string title, send;
    bool send_acts, split_acts;
  };
  const std::vector<Case> cases = {
      {ServiceType::Takeaway, 12, OrderStatus::SentToKitchen, Language::English,
       "#12 · Takeaway Order · In kitchen", "Update kitchen order", true, true},
      {ServiceType::DineIn, 12, OrderStatus::Open, Language::English, "#12 · Table 4 Order · Open",
       "Send to kitchen", true, true},
      {ServiceType::DineIn, 9, OrderStatus::Ready, Language::English, "#9 · Table 4 Order · Ready",
       "Send to kitchen", false, true},
      {ServiceType::Delivery, 9, OrderStatus::Billing, Language::English,
       "#9 · Delivery Order · Billing", "Send to kitchen", false, true},
      {ServiceType::Delivery, std::nullopt, OrderStatus::Open, Language::English, "Delivery Order",
       "Send to kitchen", true, false},
      {ServiceType::Takeaway, 12, OrderStatus::SentToKitchen, Language::Lao,
       "#12 · ກັບບ້ານ ອໍເດີ · ຢູ່ໃນຄົວ", "ອັບເດດອໍເດີໃນຄົວ", true, true},
      {ServiceType::DineIn, std::nullopt, OrderStatus::Open, Language::Lao, "ໂຕະ 4 ອໍເດີ", "ສົ່ງເຂົ້າຄົວ",
       true, false},
  };
  for (const Case& c : cases) {
    App app = with_cart(register_app(), 250, 3);
    app.service_type = c.service;
    app.selected_table = 4;
    app.language = c.language;
    // Cases without an order id stay drafts.
    if (c.order) app = with_saved_order(app, *c.order, c.status);
    View root = pos_view(app);
    const bool lao = c.language == Language::Lao;
    EXPECT_EQ(title_of(root), c.title);
    // The count is units, not lines: one line of quantity 3 shows "3 items".
    text_node(root, lao ? "3 ລາຍການ" : "3 items");
    EXPECT_EQ(button_node(root, c.send).enabled(), c.send_acts) << c.title;
    EXPECT_EQ(button_node(root, lao ? "ແບ່ງບິນ" : "Split bill").enabled(), c.split_acts) << c.title;
    EXPECT_TRUE(button_node(root, lao ? "ພັກອໍເດີ" : "Hold order").enabled()) << c.title;
    EXPECT_TRUE(button_node(root, lao ? "ຊຳລະ ແລະ ປິດອໍເດີ" : "Pay & close order").enabled());
  }
}

// Voiding a saved order needs Admin and not busy, but it works even with an empty cart. Clearing a
// draft needs at least one line, and Staff can do it. Both labels send the same
// ClearOrVoidPressed.
TEST(PosView, OnlyAnAdministratorVoidsASavedOrderWhileAnyoneClearsADraft) {
  struct Case {
    UserRole role;
    bool saved, lines, busy;
    std::string label;
    bool acts;
  };
  const std::vector<Case> cases = {
      {UserRole::Staff, true, true, false, "Void order", false},
      {UserRole::Admin, true, true, false, "Void order", true},
      {UserRole::Admin, true, false, false, "Void order", true},  // a saved order with no lines
      {UserRole::Admin, true, true, true, "Void order", false},
      {UserRole::Staff, false, true, false, "Clear draft", true},
      {UserRole::Staff, false, false, false, "Clear draft", false},
  };
  for (const Case& c : cases) {
    App app = register_app(c.role);
    if (c.lines) app = with_cart(app, 500);
    if (c.saved) app = with_saved_order(app, 7, OrderStatus::Open);
    app.busy = c.busy;
    View b = button_node(pos_view(app), c.label);
    EXPECT_EQ(b.enabled(), c.acts) << c.label << " staff " << (c.role == UserRole::Staff);
    if (c.acts) {
      EXPECT_EQ(b.press_message(), Message(Message::ClearOrVoidPressed{}));
    }
  }
}

TEST(PosView, TheTotalsFollowTheSettingsAndTheTypedDiscountAndTip) {
  struct Case {
    FinancialSettings settings;
    std::string discount, tip;
    std::vector<std::string> lines;  // subtotal, discount and service, tax and tip
    std::string total;
  };
  const FinancialSettings inclusive{.tax_rate_bps = 1000, .tax_inclusive = true};
  const FinancialSettings exclusive{.tax_rate_bps = 1000, .tax_inclusive = false};
  const std::vector<Case> cases = {
      {inclusive,
       "",
       "",
       {"Subtotal $11.00", "discount -$0.00 · service $0.00", "tax $1.00 included · Tip $0.00"},
       "$11.00"},
      {exclusive,
       "",
       "",
       {"Subtotal $11.00", "discount -$0.00 · service $0.00", "tax $1.10 · Tip $0.00"},
       "$12.10"},
      {{}, "abc", "x", {"discount -$0.00 · service $0.00", "tax $0.00 · Tip $0.00"}, "$11.00"},
      {{}, "50", "2.50", {"discount -$11.00 · service $0.00", "tax $0.00 · Tip $2.50"}, "$2.50"},
      {{}, "-3", "-1", {"discount -$0.00 · service $0.00", "tax $0.00 · Tip $0.00"}, "$11.00"},
      {{.tax_rate_bps = 1000, .service_charge_bps = 1000},
       "1",
       "",
       {"discount -$1.00 · service $1.00", "tax $1.10 · Tip $0.00"},
       "$12.10"},
  };
  for (const Case& c : cases) {
    App app = with_cart(register_app(), 550, 2);
    app.financial_settings = c.settings;
    app.discount_input = c.discount;
    app.tip_input = c.tip;
    View root = pos_view(app);
    for (const std::string& line : c.lines) text_node(root, line);
    // The total is the last amount of the totals row, right after its "Total" label.
    const std::vector<std::string> all = ui::texts(root);
    // Both asserts stop the test before the iterator past "Total" is read when the label, or an
    // amount after it, is missing.
    auto at = std::ranges::find(all, "Total");
    ASSERT_NE(at, all.end());
    ASSERT_NE(at + 1, all.end());
    EXPECT_EQ(*(at + 1), c.total) << c.discount << " / " << c.tip;
  }
}

// One 1100-cent line with 10% inclusive tax, the same figures as the first totals case, but with
// Lao labels. The discount and tip inputs are found by their Lao placeholders.
TEST(PosView, InLaoTheTotalsNameTheirPartsInLao) {
  App app = with_cart(register_app(), 1100);
  app.language = Language::Lao;
  app.financial_settings = {.tax_rate_bps = 1000, .tax_inclusive = true};
  View root = pos_view(app);
  text_node(root, "ລວມຍ່ອຍ $11.00");
  text_node(root, "ສ່ວນຫຼຸດ -$0.00 · ຄ່າບໍລິການ $0.00");
  text_node(root, "ພາສີ $1.00 ລວມແລ້ວ · ຄ່າບໍລິການ $0.00");
  text_node(root, "ລວມທັງໝົດ");
  input_node(root, "ສ່ວນຫຼຸດ");
  input_node(root, "ຄ່າບໍລິການ");
}

// Expected order: "All" first, then each distinct category sorted by bytes. Uppercase sorts before
// lowercase, so "Zebra cakes" comes before "drinks", and categories differing only in case stay
// separate. Repeats such as "Bakery" appear once. The selected chip gets a "● " prefix. busy is
// set to show that the chips still send messages while busy.
TEST(PosView, CategoryChipsAreAllThenTheItemsCategoriesInByteOrderAndAnswerWhileBusy) {
  App app = register_app();
  app.menu_items = {test_item(1, "a", "drinks"), test_item(2, "b", "Bakery"),
                    test_item(3, "c", "Zebra cakes"), test_item(4, "d", "Drinks"),
                    test_item(5, "e", "Bakery")};
  app.busy = true;
  View root = pos_view(app);
  EXPECT_EQ(labels_sending<Message::CategoryFilterSelected>(root),
            (std::vector<std::string>{"● All", "Bakery", "Drinks", "Zebra cakes", "drinks"}));
  EXPECT_EQ(button_node(root, "drinks").press_message(),
            Message(Message::CategoryFilterSelected{"drinks"}));

  // In Lao only the "All" chip is translated, and it takes the Lao font; category names stay as
  // given.
  app.category_filter = "Drinks";
  app.language = Language::Lao;
  root = pos_view(app);
  EXPECT_EQ(labels_sending<Message::CategoryFilterSelected>(root),
            (std::vector<std::string>{"ທັງໝົດ", "Bakery", "● Drinks", "Zebra cakes", "drinks"}));
  EXPECT_EQ(ui::find_by_text(root, "ທັງໝົດ")->node().font, lao_font());
}

// From the cases: with no saved order, the tables without an order (vacant, reserved) are
// pressable. With a saved order, only the vacant table and the order's own table are. Busy
// disables every chip, and the selected chip is bracketed either way.
TEST(PosView, TableChipsArePressableForAFreeTableOrTheOrderOnIt) {
  const std::vector<DiningTable> tables = {
      table(1, TableStatus::Vacant),
      table(2, TableStatus::Occupied, 7),
      table(3, TableStatus::Reserved),
      table(4, TableStatus::Billing, 8),
  };
  struct Case {
    std::optional<int64_t> order;
    TableNumber selected;
    bool busy;
    std::vector<std::pair<std::string, bool>> chips;
  };
  const std::vector<Case> cases = {
      {std::nullopt,
       1,
       false,
       {{"[1 · Vacant]", true},
        {"2 · Occupied", false},
        {"3 · Reserved", true},
        {"4 · Billing", false}}},
      {7,
       2,
       false,
       {{"1 · Vacant", true},
        {"[2 · Occupied]", true},
        {"3 · Reserved", false},
        {"4 · Billing", false}}},
      {8,
       4,
       false,
       {{"1 · Vacant", true},
        {"2 · Occupied", false},
        {"3 · Reserved", false},
        {"[4 · Billing]", true}}},
      {std::nullopt,
       3,
       true,
       {{"1 · Vacant", false},
        {"2 · Occupied", false},
        {"[3 · Reserved]", false},
        {"4 · Billing", false}}},
  };
  for (const Case& c : cases) {
    App app = register_app();
    app.tables = tables;
    app.selected_table = c.selected;
    app.busy = c.busy;
    // The order gets one cart line as well as its id and status.
    if (c.order) app = with_saved_order(with_cart(app, 100), *c.order, OrderStatus::Open);
    View root = pos_view(app);
    EXPECT_EQ(table_chips(root), c.chips) << "order " << c.order.value_or(0);
    // Table 1's label depends on whether it is selected, since the selected chip is bracketed.
    if (!c.busy) {
      EXPECT_EQ(button_node(root, c.selected == 1 ? "[1 · Vacant]" : "1 · Vacant").press_message(),
                Message(Message::TableSelected{1}));
    }
  }
}

// No chips are drawn for takeaway or delivery, even when tables exist, nor for dine-in without
// tables. A message in the current language takes their place.
TEST(PosView, TheTablePickerSaysWhyThereAreNoChips) {
  struct Case {
    ServiceType service;
    bool tables;
    Language language;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {ServiceType::Takeaway, true, Language::English, "No table required"},
      {ServiceType::Delivery, false, Language::Lao, "ບໍ່ຕ້ອງລະບຸໂຕະ"},
      {ServiceType::DineIn, false, Language::English, "No tables configured"},
      {ServiceType::DineIn, false, Language::Lao, "ຍັງບໍ່ໄດ້ຕັ້ງຄ່າໂຕະ"},
  };
  for (const Case& c : cases) {
    App app = register_app();
    app.service_type = c.service;
    app.language = c.language;
    if (c.tables) app.tables = {table(1, TableStatus::Vacant)};
    View root = pos_view(app);
    text_node(root, c.shown);
    EXPECT_TRUE(table_chips(root).empty()) << c.shown;
  }
}

// An active tile sends AddItemPressed with its whole item and shows its price. An inactive tile is
// disabled and has an extra status text between its name and category. Busy disables active tiles
// too.
TEST(PosView, TilesAddTheirItemUnlessInactiveOrBusy) {
  App app = register_app();
  app.menu_items = {test_item(1, "Tea", "Drinks", 250),
                    test_item(2, "Old tea", "Drinks", 300, MenuItemStatus::Inactive)};
  View root = pos_view(app);
  EXPECT_EQ(button_node(root, "Tea").press_message(),
            Message(Message::AddItemPressed{app.menu_items[0]}));
  EXPECT_FALSE(button_node(root, "Old tea").enabled());
  text_node(root, "$2.50");
  EXPECT_EQ(ui::texts(button_node(root, "Old tea")),
            (std::vector<std::string>{"Old tea", "Inactive", "Drinks", "$3.00"}));

  app.language = Language::Lao;
  app.busy = true;
  root = pos_view(app);
  EXPECT_FALSE(button_node(root, "Tea").enabled());
  text_node(root, "ປິດໃຊ້ງານ");
}

// The category filter must match exactly, so "drinks" finds nothing among "Drinks" items. The
// search matches part of the name in any case and is not trimmed. Results keep the menu's order.
// Names are read from the AddItemPressed messages, so only tiles that can add an item count.
TEST(PosView, TheGridKeepsItemsOfTheFilterWhoseNameHoldsTheSearchInAnyCase) {
  const std::vector<MenuItem> items = {
      test_item(1, "Chicken soup", "Soups"), test_item(2, "Soup", "Soups"),
      test_item(3, "SOUP CUP", "Drinks"), test_item(4, "Lemonade", "Drinks")};
  struct Case {
    std::string filter, search;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"All", "", {"Chicken soup", "Soup", "SOUP CUP", "Lemonade"}},
      {"All", "Soup", {"Chicken soup", "Soup", "SOUP CUP"}},
      {"All", "soup ", {"SOUP CUP"}},  // not trimmed: "Soup" and "Chicken soup" end there
      {"Drinks", "SOUP", {"SOUP CUP"}},
      {"drinks", "", {}},
  };
  for (const Case& c : cases) {
    App app = register_app();
    app.menu_items = items;
    app.category_filter = c.filter;
    app.menu_search = c.search;
    std::vector<std::string> shown;
    for (const View& b : ui::find_all_by_kind(pos_view(app), ui::Kind::Button))
      if (auto m = b.press_message(); m && std::holds_alternative<Message::AddItemPressed>(*m))
        shown.push_back(std::get<Message::AddItemPressed>(*m).item.name);
    EXPECT_EQ(shown, c.shown) << c.filter << " / '" << c.search << "'";
  }
}

TEST(PosView, ACartLineSendsItsOwnIndexAndItem) {
  App app = with_cart(with_cart(register_app(), 250, 2), 400);
  app.cart[1].item.name = "Tea";
  app.cart[1].modifiers = "no sugar";
  View root = pos_view(app);
  text_node(root, "3 items");
  text_node(root, "$5.00");  // 2 × $2.50
  text_node(root, "$2.50 / Item");
  text_node(root, "↳ no sugar");
  struct Case {
    std::string label;
    std::vector<Message> sent;
  };
  const std::vector<Case> cases = {
      {"−", {Message::DecrementLinePressed{0}, Message::DecrementLinePressed{1}}},
      {"+", {Message::AddItemPressed{app.cart[0].item}, Message::AddItemPressed{app.cart[1].item}}},
      {"Remove", {Message::RemoveLinePressed{0}, Message::RemoveLinePressed{1}}},
      {"Modify", {Message::ModifyLinePressed{0}, Message::ModifyLinePressed{1}}},
  };
  for (const Case& c : cases) {
    std::vector<Message> sent;
    for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button))
      if (ui::texts(b).front() == c.label) sent.push_back(*b.press_message());
    EXPECT_EQ(sent, c.sent) << c.label;
  }
  // While busy, every line button is disabled and a disabled "Processing…" button appears, but the
  // discount input still produces a message.
  app.busy = true;
  root = pos_view(app);
  for (const char* b : {"−", "+", "Remove", "Modify"}) EXPECT_FALSE(button_node(root, b).enabled());
  EXPECT_EQ(button_node(root, "Processing…").enabled(), false);
  EXPECT_TRUE(input_node(root, "Discount").input_message("1"));
}

// Translated words and category chips such as "Mains" use the Lao font. The status, amounts,
// quantities, the −/+ signs and the combined discount and service line use the default font.
TEST(PosView, InLaoTheWordsUseTheLaoFontWhileAmountsAndTheStatusUseTheDefault) {
  App app = with_cart(register_app(), 250, 2);
  app.language = Language::Lao;
  app.status = "Added Soup";
  app.menu_items = {test_item(1, "Soup", "Mains", 250)};
  View root = pos_view(app);
  struct Case {
    std::string text;
    bool lao;
  };
  const std::vector<Case> cases = {
      {"ເມນູ", true},
      {"ໂຕະ 1 ອໍເດີ", true},
      {"2 ລາຍການ", true},
      {"$2.50 / ລາຍການ", true},
      {"ວິທີຊຳລະ:", true},
      {"ລວມທັງໝົດ", true},
      {"Mains", true},
      {"Added Soup", false},
      {"$5.00", false},
      {"2", false},
      {"−", false},
      {"+", false},
      {"ສ່ວນຫຼຸດ -$0.00 · ຄ່າບໍລິການ $0.00", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text_node(root, c.text).node().font, c.lao ? lao_font() : ui::Font::default_font())
        << c.text;
  EXPECT_EQ(input_node(root, "ຄົ້ນຫາເມນູ…").node().font, lao_font());
  EXPECT_EQ(input_node(root, "ສ່ວນຫຼຸດ").node().font, lao_font());
}
