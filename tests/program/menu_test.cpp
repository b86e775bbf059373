#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "database/access/statement.h"
#include "database/menu_catalogue.h"
#include "database/user_accounts.h"
#include "driver.h"

namespace {

using M = Message;

const char* kPassword = "correct horse";

// The administrator of a freshly set-up restaurant, on the menu screen.
class MenuScreenTest : public TempFolderTest {
 protected:
  Driver admin_on_menu() {
    Driver d = set_up_restaurant(kPassword);
    d.send(M::ScreenSelected{Screen::Menu});
    EXPECT_EQ(d.app().screen, Screen::Menu);
    return d;
  }
  // Each stored row as "category/name/cents/status", by id.
  std::vector<std::string> stored_items() {
    auto conn = db::connect(db_path());
    EXPECT_TRUE(conn) << conn.error();
    auto rows = db::query_all(
        *conn,
        "SELECT category || '/' || name || '/' || price_cents || '/' || status AS t FROM "
        "menu_items ORDER BY id",
        {}, [](const db::Row& r) { return r.get<std::string>("t"); });
    EXPECT_TRUE(rows) << rows.error();
    return rows ? *rows : std::vector<std::string>{};
  }
  static MenuItem item_named(Driver& d, const std::string& name) {
    const auto& items = d.app().menu_items;
    auto it = std::ranges::find(items, name, &MenuItem::name);
    EXPECT_NE(it, items.end()) << name;
    return it == items.end() ? MenuItem{} : *it;
  }
  static std::optional<MenuCategory> category_named(Driver& d, const std::string& name) {
    const auto& cs = d.app().categories;
    auto it = std::ranges::find(cs, name, &MenuCategory::name);
    if (it == cs.end()) return std::nullopt;
    return *it;
  }
  static std::vector<std::string> category_names(Driver& d) {
    std::vector<std::string> out;
    for (const auto& c : d.app().categories) out.push_back(c.name);
    return out;
  }
};

TEST_F(MenuScreenTest, AnItemIsCreatedEditedAndDeactivated) {
  Driver d = admin_on_menu();
  ASSERT_FALSE(d.app().categories.empty());
  const MenuCategory first = d.app().categories.front();

  d.send(M::NewMenuItemPressed{});
  ASSERT_TRUE(d.app().menu_item_form);
  EXPECT_EQ(d.app().menu_item_form->category, first);
  d.send(M::MenuItemNameChanged{"  ແກງໄກ່ "});
  d.send(M::MenuItemPriceChanged{"2.5"});
  d.send(M::MenuItemFormSubmitted{});
  EXPECT_FALSE(d.app().busy);
  EXPECT_FALSE(d.app().menu_item_form);
  EXPECT_EQ(d.app().status, "Menu item saved");
  EXPECT_EQ(stored_items().back(), first.name + "/ແກງໄກ່/250/active");

  const MenuItem soup = item_named(d, "ແກງໄກ່");
  EXPECT_EQ(soup.price_cents, 250);
  d.send(M::EditMenuItemPressed{soup});
  ASSERT_TRUE(d.app().menu_item_form);
  EXPECT_EQ(d.app().menu_item_form->price_text, "2.50");
  EXPECT_EQ(d.app().menu_item_form->category, first);
  EXPECT_EQ(d.app().menu_item_form->mode, FormMode(FormModeEdit{soup.id}));
  const auto coffee = category_named(d, "Coffee");
  ASSERT_TRUE(coffee);
  d.send(M::MenuItemCategorySelected{*coffee});
  d.send(M::MenuItemPriceChanged{"3.75"});
  d.send(M::MenuItemFormSubmitted{});
  EXPECT_FALSE(d.app().menu_item_form);
  EXPECT_EQ(item_named(d, "ແກງໄກ່").price_cents, 375);
  EXPECT_EQ(item_named(d, "ແກງໄກ່").category, "Coffee");

  d.send(M::EditMenuItemPressed{item_named(d, "ແກງໄກ່")});
  d.send(M::MenuItemStatusSelected{MenuItemStatus::Inactive});
  d.send(M::MenuItemFormSubmitted{});
  EXPECT_EQ(item_named(d, "ແກງໄກ່").status, MenuItemStatus::Inactive);
  EXPECT_EQ(stored_items().back(), "Coffee/ແກງໄກ່/375/inactive");
  EXPECT_EQ(std::ranges::count(stored_items(), "Coffee/ແກງໄກ່/375/inactive"), 1);
}

TEST_F(MenuScreenTest, PricesAreReadExactlyAndRefusedOnesSaveNothing) {
  struct Case {
    std::string typed;
    std::optional<int64_t> cents;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"0", 0, ""},
      {"2.5", 250, ""},
      {"1e3", 100000, ""},  // the exponent form reads as 1000
      {"100000", 10'000'000, ""},
      {"100000.00", 10'000'000, ""},
      {"2.500", std::nullopt, "Price must be positive with no more than 2 decimals"},
      {"1e-3", std::nullopt, "Price must be positive with no more than 2 decimals"},
      {"-1", std::nullopt, "Price must be positive with no more than 2 decimals"},
      {"-0.01", std::nullopt, "Price must be positive with no more than 2 decimals"},
      {" 2.50", std::nullopt, "Enter a valid price"},
      {"", std::nullopt, "Enter a valid price"},
      {"1,50", std::nullopt, "Enter a valid price"},
      {"$5", std::nullopt, "Enter a valid price"},
      {"100000.01", std::nullopt, "Price cannot exceed $100,000.00"},
      {"1e6", std::nullopt, "Price cannot exceed $100,000.00"},
      {"92233720368547758.08", std::nullopt, "Price is too large"},
  };
  Driver d = admin_on_menu();
  for (const Case& c : cases) {
    const auto before = stored_items();
    d.send(M::NewMenuItemPressed{});
    d.send(M::MenuItemNameChanged{"Tea " + c.typed});
    d.send(M::MenuItemPriceChanged{c.typed});
    d.send(M::MenuItemFormSubmitted{});
    EXPECT_FALSE(d.app().busy) << c.typed;
    if (c.cents) {
      EXPECT_FALSE(d.app().menu_item_form) << c.typed;
      EXPECT_EQ(item_named(d, "Tea " + c.typed).price_cents, *c.cents) << c.typed;
    } else {
      ASSERT_TRUE(d.app().menu_item_form) << c.typed;
      EXPECT_EQ(d.app().menu_item_form->error, c.error) << c.typed;
      EXPECT_EQ(stored_items(), before) << c.typed;
      d.send(M::MenuItemFormCancelled{});
    }
  }
}

TEST_F(MenuScreenTest, TheFirstFailingCheckIsShownAndEditsClearIt) {
  Driver d = admin_on_menu();
  d.app().categories.clear();  // as a file without categories would start
  d.send(M::NewMenuItemPressed{});
  EXPECT_EQ(d.app().menu_item_form->category, std::nullopt);
  d.send(M::MenuItemNameChanged{"   "});
  d.send(M::MenuItemFormSubmitted{});
  EXPECT_EQ(d.app().menu_item_form->error, "Name is required");
  d.send(M::MenuItemNameChanged{"Tea"});
  EXPECT_EQ(d.app().menu_item_form->error, std::nullopt);
  d.send(M::MenuItemFormSubmitted{});
  EXPECT_EQ(d.app().menu_item_form->error, "Select a category");

  // An item whose category is gone opens with none chosen.
  Driver& e = d;
  e.app().categories = {{1, "Bakery"}};
  MenuItem orphan = e.app().menu_items.front();
  orphan.category_id = 999999;
  e.send(M::EditMenuItemPressed{orphan});
  EXPECT_EQ(e.app().menu_item_form->category, std::nullopt);
  e.send(M::MenuItemFormSubmitted{});
  EXPECT_EQ(e.app().menu_item_form->error, "Select a category");

  // With the form closed, its edits are dropped.
  e.send(M::MenuItemFormCancelled{});
  const App before = e.app();
  e.send(M::MenuItemNameChanged{"x"});
  e.send(M::MenuItemPriceChanged{"1"});
  e.send(M::MenuItemStatusSelected{MenuItemStatus::Inactive});
  e.send(M::MenuItemFormSubmitted{});
  EXPECT_EQ(e.app(), before);
}

TEST_F(MenuScreenTest, ACategoryAddedFromTheFormIsChosenAndSortedIn) {
  Driver d = admin_on_menu();
  d.send(M::NewMenuItemPressed{});
  d.send(M::NewCategoryNameChanged{"  apple "});
  d.send(M::AddCategoryPressed{});
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(d.app().category_error, std::nullopt);
  EXPECT_EQ(d.app().new_category_input, "");
  auto names = category_names(d);
  EXPECT_EQ(names.front(), "apple");
  EXPECT_TRUE(std::ranges::is_sorted(names, {}, [](const std::string& n) {
    std::string lower = n;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
  }));
  ASSERT_TRUE(d.app().menu_item_form->category);
  EXPECT_EQ(d.app().menu_item_form->category->name, "apple");

  d.send(M::MenuItemNameChanged{"Apple pie"});
  d.send(M::MenuItemPriceChanged{"4"});
  d.send(M::MenuItemFormSubmitted{});
  EXPECT_EQ(stored_items().back(), "apple/Apple pie/400/active");
  EXPECT_EQ(item_named(d, "Apple pie").category, "apple");

  // A duplicate ignoring ASCII case is refused into the category line.
  d.send(M::NewCategoryNameChanged{"APPLE"});
  d.send(M::AddCategoryPressed{});
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(d.app().category_error, "That category already exists");
  EXPECT_EQ(d.app().new_category_input, "APPLE");
  EXPECT_EQ(category_names(d), names);
  d.send(M::NewCategoryNameChanged{"APPLE "});
  EXPECT_EQ(d.app().category_error, std::nullopt);
}

TEST_F(MenuScreenTest, StaffNeverReachTheScreenNorItsForms) {
  {
    Driver admin = admin_on_menu();
    auto saved = save_user(db_path(), std::nullopt, "Kham", "kham", kPassword, UserRole::Staff,
                           UserStatus::Active);
    ASSERT_TRUE(saved) << saved.error();
  }
  Driver d = start();
  d.send(M::AuthUsernameChanged{"kham"});
  d.send(M::AuthPasswordChanged{kPassword});
  d.send(M::SignInSubmitted{});
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn);
  const auto stored = stored_items();
  d.send(M::ScreenSelected{Screen::Menu});
  EXPECT_EQ(d.app().screen, Screen::Pos);
  const App before = d.app();
  d.send(M::NewMenuItemPressed{});
  d.send(M::EditMenuItemPressed{d.app().menu_items.front()});
  d.send(M::NewCategoryNameChanged{"Sneaky"});
  EXPECT_TRUE(d.send_only(M::AddCategoryPressed{}).is_none());
  EXPECT_TRUE(d.send_only(M::MenuItemFormSubmitted{}).is_none());
  EXPECT_EQ(d.app().menu_item_form, std::nullopt);
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(d.app().categories, before.categories);
  EXPECT_EQ(stored_items(), stored);
}

}  // namespace
