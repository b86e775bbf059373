/*
 * Tests create_category and save_menu_item on a migrated file whose seeded menu rows are deleted
 * in SetUp. The fixture reads rows back on its own connection: categories by id, items as one
 * '|'-joined text per row. Tests can therefore compare what a store call returned with what
 * reached the file. save_menu_item returns the whole menu listing after saving. The tests also use
 * a save to the unknown id 9999, which changes nothing, just to read that listing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/access/statement.h"
#include "database/initial_load.h"
#include "database/menu_catalogue.h"
#include "models/initial_data.h"
#include "models/menu.h"
#include "store/temp_db.h"

namespace {

using Strings = std::vector<std::string>;

// A migrated file whose seeded menu is gone, so each test lists only what it arranges.
class MenuStoreTest : public TempDbTest {
 protected:
  // The load creates and migrates the tables; emptying both afterwards means each test starts with
  // no categories and no items.
  void SetUp() override {
    TempDbTest::SetUp();
    auto loaded = load_initial(path_);
    ASSERT_TRUE(loaded) << loaded.error();
    write("DELETE FROM menu_items; DELETE FROM menu_categories;");
  }
  void write(const std::string& sql) {
    auto conn = open();
    auto done = db::execute_batch(conn, sql);
    ASSERT_TRUE(done) << done.error();
  }
  // The query must name its single column t. On failure it records the error and returns an empty
  // list, so comparisons against it fail.
  Strings texts(const std::string& sql) {
    auto conn = open();
    auto rows =
        db::query_all(conn, sql, {}, [](const db::Row& r) { return r.get<std::string>("t"); });
    EXPECT_TRUE(rows) << rows.error();
    return rows ? *rows : Strings{};
  }
  Strings stored_categories() { return texts("SELECT name AS t FROM menu_categories ORDER BY id"); }
  // Packs every column into one text per row, so a whole table can be compared in one EXPECT.
  Strings stored_items() {
    return texts(
        "SELECT name || '|' || category_id || '|' || category || '|' || price_cents || '|' || "
        "status AS t FROM menu_items ORDER BY id");
  }
  // Returns 0 after recording the failure when the category is not created.
  int64_t category(const std::string& name) {
    auto c = create_category(path_, name);
    EXPECT_TRUE(c) << c.error();
    return c ? c->id : 0;
  }
  Result<std::vector<MenuItem>> save(std::optional<int64_t> id, const std::string& name,
                                     int64_t category_id, const std::string& category_name,
                                     int64_t cents,
                                     MenuItemStatus status = MenuItemStatus::Active) {
    return save_menu_item(path_, id, name, category_id, category_name, cents, status);
  }
};

// Repeats by bytes, so a three-byte character repeated 50 times makes 50 characters but 150 bytes.
std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string padded(std::string_view left, const std::string& middle, std::string_view right) {
  std::string out(left);
  out.append(middle).append(right);
  return out;
}

// Category, name, price and stored status text per listed item, keeping the listing's order.
Strings listed(const std::vector<MenuItem>& menu) {
  Strings out;
  for (const auto& m : menu)
    out.push_back(m.category + "/" + m.name + "/" + std::to_string(m.price_cents) + "/" +
                  std::string(stored_text(m.status)));
  return out;
}

}  // namespace

TEST_F(MenuStoreTest, CategoryNameIsTrimmedAndCountedInCharacters) {
  struct Case {
    std::string typed;
    std::string stored_or_error;
    bool stored;
  };
  const std::string fifty = repeat("a", 50);
  const std::string fifty_lao = repeat("ກ", 50);  // three bytes each
  // The limit is 50 characters after trimming spaces, tabs and newlines. Fifty b's padded with
  // blanks are stored trimmed, fifty-one d's with padding are refused, and fifty Lao characters
  // (150 bytes) are accepted while fifty-one are refused.
  const std::vector<Case> cases = {
      {"", "Category name is required", false},
      {" \t\n ", "Category name is required", false},
      {fifty, fifty, true},
      {padded("  ", repeat("b", 50), " \t"), repeat("b", 50), true},
      {repeat("c", 51), "Category name cannot exceed 50 characters", false},
      {padded(" ", repeat("d", 51), " "), "Category name cannot exceed 50 characters", false},
      {fifty_lao, fifty_lao, true},
      {repeat("ຂ", 51), "Category name cannot exceed 50 characters", false},
  };
  // Only accepted names are collected, in order; the final comparison proves refused names left no
  // row.
  Strings expected_rows;
  for (const auto& c : cases) {
    auto r = create_category(path_, c.typed);
    if (c.stored) {
      ASSERT_TRUE(r) << c.typed << ": " << r.error();
      EXPECT_EQ(r->name, c.stored_or_error);
      expected_rows.push_back(c.stored_or_error);
    } else {
      ASSERT_FALSE(r) << c.typed;
      EXPECT_EQ(r.error(), c.stored_or_error) << c.typed;
    }
  }
  EXPECT_EQ(stored_categories(), expected_rows);
}

TEST_F(MenuStoreTest, DuplicatesIgnoreAsciiCaseOnly) {
  category("Coffee");
  category("Ärtsoppa");
  struct Case {
    std::string typed;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"coffee", true},   {"COFFEE", true},    {"  cOfFeE  ", true},
      {"Coffee", true},   {"ärtsoppa", false},  // Ä and ä differ outside ASCII: a second category
      {"ÄRTSOPPA", true},                       // only the ASCII letters differ from Ärtsoppa
      {"Coffees", false},
  };
  for (const auto& c : cases) {
    auto r = create_category(path_, c.typed);
    if (c.refused) {
      ASSERT_FALSE(r) << c.typed;
      EXPECT_EQ(r.error(), "That category already exists") << c.typed;
    } else {
      EXPECT_TRUE(r) << c.typed << ": " << r.error();
    }
  }
  // Refused names add no row, and accepted ones are stored exactly as typed.
  EXPECT_EQ(stored_categories(), (Strings{"Coffee", "Ärtsoppa", "ärtsoppa", "Coffees"}));
}

TEST_F(MenuStoreTest, NewCategoriesGetTheRowIdsOfTheirRows) {
  auto first = create_category(path_, "Soups");
  auto second = create_category(path_, " Salads ");
  ASSERT_TRUE(first && second);
  // Consecutive calls give consecutive ids, and the returned name is the trimmed one.
  EXPECT_EQ(second->id, first->id + 1);
  EXPECT_EQ(second->name, "Salads");
  EXPECT_EQ(
      texts("SELECT id || ':' || name AS t FROM menu_categories ORDER BY id"),
      (Strings{std::to_string(first->id) + ":Soups", std::to_string(second->id) + ":Salads"}));
}

TEST_F(MenuStoreTest, ItemsAreInsertedAndUpdatedAsGivenAndTheMenuComesBack) {
  const int64_t soups = category("Soups");
  const int64_t salads = category("Salads");
  auto inserted = save(std::nullopt, "ແກງໄກ່", soups, "Soups", 250);
  ASSERT_TRUE(inserted) << inserted.error();
  ASSERT_EQ(inserted->size(), 1u);
  // The returned listing is the whole menu, here just the one new item.
  EXPECT_EQ(listed(*inserted), (Strings{"Soups/ແກງໄກ່/250/active"}));
  const int64_t id = inserted->front().id;

  auto updated = save(id, "ແກງໄກ່", salads, "Salads", 1999, MenuItemStatus::Inactive);
  ASSERT_TRUE(updated) << updated.error();
  EXPECT_EQ(listed(*updated), (Strings{"Salads/ແກງໄກ່/1999/inactive"}));
  // The update moves the item to another category; the stored category text and id follow it, and
  // the new status and price are stored too.
  EXPECT_EQ(stored_items(), (Strings{"ແກງໄກ່|" + std::to_string(salads) + "|Salads|1999|inactive"}));
}

TEST_F(MenuStoreTest, UnusualSavesSucceedOrFailAsTheStoreDecides) {
  const int64_t soups = category("Soups");
  ASSERT_TRUE(save(std::nullopt, "Pho", soups, "Soups", 500));
  const Strings before = stored_items();

  // Updating an id that matches no row still succeeds, returns the unchanged menu and leaves the
  // table as before.
  auto missing_row = save(9999, "Ghost", soups, "Soups", 100);
  ASSERT_TRUE(missing_row) << missing_row.error();
  EXPECT_EQ(listed(*missing_row), (Strings{"Soups/Pho/500/active"}));
  EXPECT_EQ(stored_items(), before);

  auto negative = save(std::nullopt, "Refund", soups, "Soups", -1);
  ASSERT_FALSE(negative);
  // The store passes SQLite's CHECK error text through; the exact wording is not tied down, only
  // that phrase.
  EXPECT_NE(negative.error().find("CHECK constraint failed"), std::string::npos)
      << negative.error();
  EXPECT_EQ(stored_items(), before);

  // No such category: stored, but the listing's join leaves it out.
  auto orphan = save(std::nullopt, "Orphan", 424242, "Gone", 100);
  ASSERT_TRUE(orphan) << orphan.error();
  EXPECT_EQ(listed(*orphan), (Strings{"Soups/Pho/500/active"}));
  EXPECT_EQ(stored_items().back(), "Orphan|424242|Gone|100|active");
}

TEST_F(MenuStoreTest, ListingSortsCategoriesIgnoringAsciiCaseAndNamesByBytes) {
  const int64_t coffee = category("Coffee");
  const int64_t bakery = category("bakery");
  const int64_t apple = category("Apple");
  write(
      "INSERT INTO menu_items (name, category_id, category, price_cents, status) VALUES "
      "('zest', " +
      std::to_string(apple) +
      ", 'Apple', 1, 'active'), "
      "('apple pie', " +
      std::to_string(bakery) +
      ", 'bakery', 1, 'active'), "
      "('Zucchini bread', " +
      std::to_string(bakery) +
      ", 'bakery', 1, 'active'), "
      "('Banana bread', " +
      std::to_string(bakery) +
      ", 'bakery', 1, 'active'), "
      "('Americano', " +
      std::to_string(coffee) + ", 'Coffee', 1, 'active')");
  // Saving reads the menu back; a missing id changes nothing.
  auto menu = save(9999, "x", coffee, "Coffee", 1);
  ASSERT_TRUE(menu) << menu.error();
  // Categories are ordered ignoring ASCII case: Apple, bakery, Coffee. Within bakery the names
  // compare by bytes, so 'B' and 'Z' come before 'a'.
  EXPECT_EQ(listed(*menu), (Strings{"Apple/zest/1/active", "bakery/Banana bread/1/active",
                                    "bakery/Zucchini bread/1/active", "bakery/apple pie/1/active",
                                    "Coffee/Americano/1/active"}));
}

TEST_F(MenuStoreTest, AnyStatusButInactiveIsListedAsActive) {
  const int64_t soups = category("Soups");
  struct Case {
    std::string stored;
    MenuItemStatus listed;
  };
  const std::vector<Case> cases = {{"active", MenuItemStatus::Active},
                                   {"inactive", MenuItemStatus::Inactive},
                                   {"Inactive", MenuItemStatus::Active},
                                   {"archived", MenuItemStatus::Active},
                                   {"", MenuItemStatus::Active}};
  for (const auto& c : cases) {
    auto conn = open();
    ASSERT_TRUE(db::execute(conn, "PRAGMA ignore_check_constraints = ON"));
    ASSERT_TRUE(db::execute(conn,
                            "INSERT INTO menu_items (name, category_id, category, price_cents, "
                            "status) VALUES (?, ?, 'Soups', 1, ?)",
                            {"s-" + c.stored, soups, c.stored}));
  }
  // Saving to an id with no row changes nothing, so the returned listing holds exactly the
  // inserted cases.
  auto menu = save(9999, "x", soups, "Soups", 1);
  ASSERT_TRUE(menu) << menu.error();
  ASSERT_EQ(menu->size(), cases.size());
  for (const auto& c : cases) {
    auto it = std::ranges::find(*menu, "s-" + c.stored, &MenuItem::name);
    ASSERT_NE(it, menu->end()) << c.stored;
    // Only the exact text 'inactive' lists as Inactive; 'Inactive', 'archived' and '' all list as
    // Active.
    EXPECT_EQ(it->status, c.listed) << c.stored;
  }
}
