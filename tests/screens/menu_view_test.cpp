/*
 * Tests the menu screen's view: item counts, the category chips, the search-and-category filter
 * over the item list, add and edit buttons, and the item form. menu_app gives an administrator on
 * the menu screen with two stored categories, and with_form opens the form in a given mode. The
 * helpers identify rows by the item carried in each "Edit" button's message, chips by their
 * CategoryFilterSelected message, and other buttons by their first text. Each test renders with
 * menu_view and checks texts, fonts, enabled states and the messages buttons, inputs and pick
 * lists would send.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/common/widgets.h"
#include "screens/menu.h"
#include "view_test_support.h"

namespace {

// The two stored categories feed the form's category picker. The chips, as
// ChipsAreTheItemsCategoriesInByteOrder shows, come from the items' own categories instead.
App menu_app(std::vector<MenuItem> items) {
  App app = signed_in_app(UserRole::Admin, Screen::Menu);
  app.menu_items = std::move(items);
  app.categories = {{1, "Bakery"}, {2, "Coffee"}};
  return app;
}

// Takes the app by value and returns the changed copy, so a call can wrap menu_app directly.
App with_form(App app, FormMode mode, std::optional<MenuCategory> category) {
  app.menu_item_form = MenuItemForm{.mode = mode, .category = std::move(category)};
  return app;
}

// The items whose rows are shown, by the message of their "Edit" buttons.
std::vector<std::string> listed(const View& root, std::string_view edit = "Edit") {
  std::vector<std::string> out;
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button)) {
    auto t = ui::texts(b);
    if (t.empty() || t.front() != edit) continue;
    auto m = b.press_message();
    if (m) out.push_back(std::get<Message::EditMenuItemPressed>(*m).item.name);
  }
  return out;
}

// Chips are found by what they send, so their labels keep the "● " mark that shows the chosen
// chip.
std::vector<std::string> chip_labels(const View& root) {
  std::vector<std::string> out;
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button)) {
    auto m = b.press_message();
    if (m && std::holds_alternative<Message::CategoryFilterSelected>(*m))
      out.push_back(ui::texts(b).front());
  }
  return out;
}

// Matches on the first text only, so a button with several texts counts when it starts with the
// label.
std::vector<View> buttons_labelled(const View& root, std::string_view label) {
  std::vector<View> out;
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button))
    if (auto t = ui::texts(b); !t.empty() && t.front() == label) out.push_back(b);
  return out;
}

}  // namespace

// With no items the count line reads zero. The All chip carries the selection mark because no
// other filter is chosen.
TEST(MenuView, AnEmptyMenuShowsZeroCountsAndOnlyTheAllChip) {
  App app = menu_app({});
  View root = menu_view(app);
  text_node(root, "0 items · 0 active");
  EXPECT_EQ(chip_labels(root), (std::vector<std::string>{"● All"}));
  EXPECT_TRUE(listed(root).empty());
}

TEST(MenuView, CountsCoverTheWholeMenuInEitherLanguage) {
  std::vector<MenuItem> items;
  // Ids 0 to 11, with the first ten active, give the "12 items · 10 active" count.
  for (int i = 0; i < 12; ++i)
    items.push_back(test_item(i, "Item " + std::to_string(i), "Soups", 100,
                              i < 10 ? MenuItemStatus::Active : MenuItemStatus::Inactive));
  App app = menu_app(items);
  // Matched case-insensitively, "item 1" keeps Item 1, Item 10 and Item 11 in the list, which the
  // Lao check at the end confirms.
  app.menu_search = "item 1";  // the filter does not change the counts
  text_node(menu_view(app), "12 items · 10 active");
  app.language = Language::Lao;
  View lao = menu_view(app);
  text_node(lao, "12 ລາຍການ · 10 ລາຍການເປີດໃຊ້ງານ");
  text_node(lao, "ເມນູຮ້ານອາຫານ");
  // Item names and categories are shown as stored, untranslated in Lao.
  text_node(lao, "Item 1");  // menu data as stored
  text_node(lao, "Soups");
  button_node(lao, "ເພີ່ມໃສ່ລາຍການສັ່ງ");
  button_node(lao, "ແກ້ໄຂ");
  button_node(lao, "● ທັງໝົດ");
  input_node(lao, "ຄົ້ນຫາລາຍການອາຫານ…");
  // In Lao the edit label differs, so listed is passed the Lao label to find the rows.
  EXPECT_EQ(listed(lao, "ແກ້ໄຂ"), (std::vector<std::string>{"Item 1", "Item 10", "Item 11"}));
}

TEST(MenuView, TheListShowsItemsOfTheChosenCategoryWhoseNameHoldsTheSearch) {
  const std::vector<MenuItem> items = {
      test_item(1, "Chicken soup", "Soups"), test_item(2, "Soupe", "Soups"),
      test_item(3, "Soup cup", "Drinks"), test_item(4, "Lemonade", "Drinks"),
      test_item(5, "ÉCLAIR", "Bakery")};
  struct Case {
    std::string filter, search;
    std::vector<std::string> shown;
  };
  // The search is a case-insensitive substring of the name within the chosen category. " soup"
  // with its leading space matches only "Chicken soup", the one name with a space before "soup".
  // Lower-case "drinks" matches no item's "Drinks".
  const std::vector<Case> cases = {
      {"All", "", {"Chicken soup", "Soupe", "Soup cup", "Lemonade", "ÉCLAIR"}},
      {"Soups", "SOUP", {"Chicken soup", "Soupe"}},
      {"Drinks", "soup", {"Soup cup"}},
      {"All", " soup", {"Chicken soup"}},  // not trimmed
      {"drinks", "", {}},                  // the category compares exactly
      {"All", "éclair", {"ÉCLAIR"}},       // Unicode lower case
  };
  // A fresh app per case, so one case's filter and search never leak into the next.
  for (const Case& c : cases) {
    App app = menu_app(items);
    app.category_filter = c.filter;
    app.menu_search = c.search;
    EXPECT_EQ(listed(menu_view(app)), c.shown) << c.filter << " / " << c.search;
  }
}

// Chip order is by bytes: "Drinks" starts with 0x44, "drinks" with 0x64, and the UTF-8 Ä with a
// lead byte above both. The duplicate "Drinks" gives one chip, and the stored "Unused" category
// with no items gives none.
TEST(MenuView, ChipsAreTheItemsCategoriesInByteOrder) {
  App app = menu_app({test_item(1, "a", "drinks"), test_item(2, "b", "Drinks"),
                      test_item(3, "c", "Ärtsoppa"), test_item(4, "d", "Drinks")});
  app.categories.push_back({3, "Unused"});
  app.category_filter = "Drinks";
  View root = menu_view(app);
  EXPECT_EQ(chip_labels(root), (std::vector<std::string>{"All", "● Drinks", "drinks", "Ärtsoppa"}));
  // A chip sends its label exactly as stored, keeping its case.
  EXPECT_EQ(button_node(root, "drinks").press_message(),
            Message(Message::CategoryFilterSelected{"drinks"}));
}

// A price of 250 cents is shown as $2.50. The inactive item is marked and its add button is
// disabled, yet it still has an edit row.
TEST(MenuView, AnInactiveItemCannotBeAddedToTheOrderButCanBeEdited) {
  App app = menu_app({test_item(1, "Tea", "Drinks", 250),
                      test_item(2, "Old tea", "Drinks", 300, MenuItemStatus::Inactive)});
  View root = menu_view(app);
  text_node(root, "$2.50");
  text_node(root, "Inactive");
  auto add = buttons_labelled(root, "Add to order");
  ASSERT_EQ(add.size(), 2u);
  // The active item's add button sends the whole stored item.
  EXPECT_EQ(add[0].press_message(), Message(Message::AddItemPressed{app.menu_items[0]}));
  EXPECT_FALSE(add[1].enabled());
  EXPECT_EQ(listed(root), (std::vector<std::string>{"Tea", "Old tea"}));
}

// While busy, buttons that would start a save, add, edit or delete are disabled, including the
// busy labels. Filtering, status toggles, reopening the order and the search input still respond.
// The form is open in new mode so its buttons are drawn.
TEST(MenuView, WhileBusyOnlyTheControlsThatStartNoTaskAct) {
  App app = with_form(menu_app({test_item(1, "Tea", "Drinks")}), FormModeNew{},
                      MenuCategory{1, "Bakery"});
  app.busy = true;
  app.new_category_input = "Soups";
  View root = menu_view(app);
  struct Case {
    std::string label;
    bool acts;
  };
  const std::vector<Case> cases = {
      {"+ New menu item", false},
      {"Add to order", false},
      {"Edit", false},
      {"✕", false},
      {"Cancel", false},
      {"Adding…", false},
      {"Saving…", false},
      {"Open current order", true},
      {"● All", true},
      {"Drinks", true},
      {"✓ Active", true},
      {"Inactive", true},
  };
  for (const Case& c : cases) EXPECT_EQ(button_node(root, c.label).enabled(), c.acts) << c.label;
  EXPECT_TRUE(input_node(root, "Search menu items…").input_message("x"));
  // The backdrop cancels, whatever the state.
  auto backdrop = ui::find_all_by_kind(root, ui::Kind::MouseArea);
  ASSERT_EQ(backdrop.size(), 1u);
  EXPECT_EQ(backdrop[0].press_message(), Message(Message::MenuItemFormCancelled{}));
}

TEST(MenuView, TheFormFollowsItsModeAndItsInputs) {
  struct Case {
    FormMode mode;
    std::optional<MenuCategory> category;
    std::string new_category;
    // Expected title, subtitle and save label, in that order, for the case's mode.
    std::vector<std::string> texts;  // title, subtitle, save label
    bool add_category_acts;
  };
  // The add-category button acts only when the new category text is not blank: "   " leaves it
  // disabled, while " x" enables it.
  const std::vector<Case> cases = {
      {FormModeNew{},
       std::nullopt,
       "   ",
       {"Add menu item", "Add a new item to the restaurant menu.", "Add item"},
       false},
      {FormModeEdit{7},
       MenuCategory{2, "Coffee"},
       " x",
       {"Edit menu item", "Update this item's name, category, price, or availability.",
        "Save changes"},
       true},
  };
  for (const Case& c : cases) {
    App app = with_form(menu_app({}), c.mode, c.category);
    app.new_category_input = c.new_category;
    View root = menu_view(app);
    text_node(root, c.texts[0]);
    text_node(root, c.texts[1]);
    EXPECT_EQ(button_node(root, c.texts[2]).press_message(),
              Message(Message::MenuItemFormSubmitted{}));
    EXPECT_EQ(button_node(root, "+ Add category").enabled(), c.add_category_acts);
    View pick = input_node(root, "Select category");
    // The picker lists the stored categories in order and preselects the form's category by name,
    // or nothing when the form has none.
    EXPECT_EQ(pick.node().options, (std::vector<std::string>{"Bakery", "Coffee"}));
    EXPECT_EQ(pick.node().selected,
              c.category ? std::optional<std::string>(c.category->name) : std::nullopt);
    // Choosing a name sends the matching stored category with its id.
    EXPECT_EQ(pick.select_message("Coffee"),
              Message(Message::MenuItemCategorySelected{MenuCategory{2, "Coffee"}}));
  }
}

// A category error is set so an error text is drawn; error-coloured texts and the close glyph are
// the only texts exempt from the Lao font check.
TEST(MenuView, InLaoEveryTextButTheCloseGlyphIsInTheLaoFont) {
  App app = with_form(menu_app({test_item(1, "Tea", "Drinks")}), FormModeNew{}, std::nullopt);
  app.language = Language::Lao;
  app.category_error = "That category already exists";
  View root = menu_view(app);
  input_node(root, "ເລືອກໝວດໝູ່");
  text_node(root, "ເພີ່ມລາຍການເມນູ");
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::Text)) {
    const std::string& content = t.content();
    if (content == "✕" || t.node().color == kErrorColor) continue;
    EXPECT_EQ(t.node().font, lao_font()) << content;
  }
  // Placeholders of every text input also take the Lao font.
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::TextInput))
    EXPECT_EQ(t.node().font, lao_font()) << t.node().placeholder;
  // Errors stay English in the default font.
  EXPECT_EQ(text_node(root, "That category already exists").node().font, ui::Font::default_font());
}
