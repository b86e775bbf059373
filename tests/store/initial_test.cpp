/*
 * Tests load_initial on a temporary database file: a first run on a new file returns the seeded
 * menu, categories and tables with default settings, and rows written afterwards on a separate
 * connection are read back. A file marked with a newer schema version is refused and left byte for
 * byte as found. Only menu items whose category exists are listed, in a fixed order, and wrong
 * column types, missing settings rows and unusable paths come back as error texts. Most tests call
 * load first so the file exists and is migrated before write changes it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "database/access/statement.h"
#include "database/initial_load.h"
#include "in_child.h"
#include "models/enums.h"
#include "models/initial_data.h"
#include "models/settings.h"
#include "store/temp_db.h"

namespace {

class InitialTest : public TempDbTest {
 protected:
  // Checks with EXPECT, not ASSERT, so the caller keeps going; a failed load yields a default
  // InitialData, so later comparisons fail instead of reading an empty result.
  InitialData load() {
    auto d = load_initial(path_);
    EXPECT_TRUE(d) << d.error();
    return d ? *d : InitialData{};
  }
  // Writes on a connection of its own, so the load under test sees the change only through the
  // file. An ASSERT in a helper returns only from the helper: the test is marked failed but
  // carries on.
  void write(const std::string& sql) {
    auto conn = open();
    auto done = db::execute_batch(conn, sql);
    ASSERT_TRUE(done) << done.error();
  }
};

// One "category/name" text per item, in the order the load returned them, so comparing the vector
// checks both what is listed and its order.
std::vector<std::string> names_with_categories(const InitialData& d) {
  std::vector<std::string> out;
  for (const auto& m : d.menu_items) out.push_back(m.category + "/" + m.name);
  return out;
}

// The error text of a load run by a user who may read the file but not write it.
std::string load_error_without_write_permission(const std::string& path) {
  // Permission checks do not apply to root, so the load has to run in an unprivileged child for
  // the read-only mode to matter.
  chmod(path.c_str(), 0444);
  // An unprivileged child must still reach the folder.
  chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
  // When privileges cannot be dropped, the empty result becomes "could not drop root". That text
  // never matches the expected error, so the test fails instead of passing unnoticed.
  return text_as_unprivileged([&] {
           auto r = load_initial(path);
           return r ? std::string("loaded") : r.error();
         })
      .value_or("could not drop root");
}

}  // namespace

TEST_F(InitialTest, FirstStartOnANewFile) {
  const auto d = load();
  // Sorted by category, then by name: Bakery comes first, so the first item is the croissant with
  // id 3, not the lowest id.
  EXPECT_EQ(names_with_categories(d),
            (std::vector<std::string>{"Bakery/Croissant", "Coffee/Espresso", "Coffee/Iced Latte",
                                      "Desserts/Cheesecake", "Drinks/Lemon Soda",
                                      "Drinks/Matcha Tea", "Main dishes/Beef Noodles",
                                      "Main dishes/Chicken Fried Rice", "Main dishes/Sandwich",
                                      "Starters/Caesar Salad", "Starters/French Fries"}));
  ASSERT_FALSE(d.menu_items.empty());
  const auto& croissant = d.menu_items.front();
  EXPECT_EQ(croissant.id, 3);
  EXPECT_EQ(croissant.price_cents, 320);
  EXPECT_EQ(croissant.status, MenuItemStatus::Active);
  ASSERT_EQ(d.categories.size(), 6u);
  EXPECT_EQ(d.categories.front().name, "Bakery");
  EXPECT_EQ(croissant.category_id, d.categories.front().id);
  ASSERT_EQ(d.tables.size(), 8u);
  for (const auto& t : d.tables) EXPECT_EQ(t.status, TableStatus::Vacant);
  // An unset name reads as nullopt, while an unset phone reads as an empty string.
  EXPECT_EQ(d.restaurant_name, std::nullopt);
  EXPECT_EQ(d.restaurant_phone, "");
  EXPECT_FALSE(d.users_exist);
  // In the field order the next test writes: tax rate, tax inclusive, service charge, staff
  // discount limit. By default there is no tax and no service charge, and the limit is 2000 bps.
  EXPECT_EQ(d.financial, (FinancialSettings{0, false, 0, 2000}));
  EXPECT_EQ(d.printer, (PrinterSettings{std::nullopt, 9100}));
  EXPECT_EQ(d.schema_version, 10);
  // A second load on the same file gives the same data, so the first load's changes do not repeat
  // or pile up.
  EXPECT_EQ(load(), d);
}

TEST_F(InitialTest, StoredSettingsAndAccountsAreRead) {
  load();
  write(R"(
    INSERT INTO restaurant (id, name, phone) VALUES (1, 'Café Lao', '020 5555 1234');
    INSERT INTO users (name, username, password_hash, role) VALUES ('Ana', 'ana', 'x', 'admin');
    UPDATE financial_settings SET tax_rate_bps = 1000, tax_inclusive = 1, service_charge_bps = 500,
      staff_discount_limit_bps = 0;
    UPDATE pos_settings SET printer_host = '', printer_port = 65535;
  )");
  const auto d = load();
  EXPECT_EQ(d.restaurant_name, "Café Lao");
  EXPECT_EQ(d.restaurant_phone, "020 5555 1234");
  EXPECT_TRUE(d.users_exist);
  EXPECT_EQ(d.financial, (FinancialSettings{1000, true, 500, 0}));
  // A printer host stored as '' comes back as an empty string, not nullopt, so an empty host and
  // an unset host stay distinct.
  EXPECT_EQ(d.printer, (PrinterSettings{std::string(), 65535}));
  EXPECT_EQ(d.schema_version, 10);

  write("UPDATE pos_settings SET printer_host = '192.168.1.50'");
  EXPECT_EQ(load().printer.printer_host, "192.168.1.50");
}

// Reads the whole file as raw bytes, so any change anywhere in the file shows in the comparison.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(InitialTest, AFileFromANewerReleaseIsRefusedAndLeftAsFound) {
  load();
  // What a run of the steps would undo: a changed seed text and a missing seed table.
  write(R"(
    INSERT INTO schema_migrations (version, name) VALUES (11, 'from_a_newer_release');
    UPDATE menu_items SET category = 'Renamed' WHERE id = 1;
    DELETE FROM restaurant_tables WHERE number = 8;
  )");
  const std::string before = file_bytes(path_);
  ASSERT_FALSE(before.empty());

  auto refused = load_initial(path_);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Database schema v11 is newer than this app supports (v10)");
  // The listing below also proves that no extra file, such as a journal or copy, is left beside
  // the database.
  EXPECT_EQ(file_bytes(path_), before);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"quorvanta.db"});
}

TEST_F(InitialTest, MenuShowsOnlyItemsWithACategory) {
  load();
  write(R"(
    INSERT INTO menu_categories (name) VALUES ('apéritifs'), ('Zest');
    INSERT INTO menu_items (id, name, category, category_id, price_cents)
      VALUES (12, 'Lost', 'Gone', 999, 100),
             (13, 'b-second', 'Zest', (SELECT id FROM menu_categories WHERE name = 'Zest'), 1),
             (14, 'B-first', 'Zest', (SELECT id FROM menu_categories WHERE name = 'Zest'), 1),
             (15, 'Kir', 'apéritifs', (SELECT id FROM menu_categories WHERE name = 'apéritifs'), 1);
    PRAGMA ignore_check_constraints = ON;
    UPDATE menu_items SET status = 'paused' WHERE id = 1;
    UPDATE menu_items SET status = 'inactive' WHERE id = 2;
  )");
  const auto d = load();
  auto names = names_with_categories(d);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Gone/Lost"), 0);
  // NOCASE folds ASCII only: 'apéritifs' sorts before 'Bakery' by its 'a'.
  EXPECT_EQ(names.front(), "apéritifs/Kir");
  // Within Zest, 'B-first' comes before 'b-second' because 'B' is a smaller byte than 'b'.
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"Zest/B-first", "Zest/b-second"}));
  auto status_of = [&](int64_t id) -> std::optional<MenuItemStatus> {
    auto it = std::ranges::find(d.menu_items, id, &MenuItem::id);
    if (it == d.menu_items.end()) return std::nullopt;
    return it->status;
  };
  // The stored 'paused' is listed as Active and 'inactive' as Inactive.
  EXPECT_EQ(status_of(1), MenuItemStatus::Active);
  EXPECT_EQ(status_of(2), MenuItemStatus::Inactive);
  // The categories follow the same ASCII-case-folding order as the items.
  EXPECT_EQ(d.categories.front().name, "apéritifs");
  EXPECT_EQ(d.categories.back().name, "Zest");
}

TEST_F(InitialTest, MissingSettingsRowsAndWrongTypesFailTheLoad) {
  load();
  write(R"(
    PRAGMA ignore_check_constraints = ON;
    UPDATE financial_settings SET tax_rate_bps = 'ten percent';
  )");
  auto wrong = load_initial(path_);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error(),
            "error occurred while decoding column \"tax_rate_bps\": mismatched types; expected "
            "INTEGER, found TEXT");

  // The trigger silently drops any insert into pos_settings, so the deleted row cannot be put back
  // and the query that expects one row fails.
  write(R"(
    UPDATE financial_settings SET tax_rate_bps = 0;
    DELETE FROM pos_settings;
    CREATE TRIGGER keep_printer_unset BEFORE INSERT ON pos_settings BEGIN SELECT RAISE(IGNORE); END;
  )");
  auto missing = load_initial(path_);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "no rows returned by a query that expected to return at least one row");
}

TEST_F(InitialTest, UnusableFilesGiveErrorTextsNotCrashes) {
  auto folderless = load_initial((dir_ / "absent" / "quorvanta.db").string());
  ASSERT_FALSE(folderless);
  EXPECT_EQ(folderless.error(),
            "error returned from database: (code: 14) unable to open database file");

  auto directory = load_initial(dir_.string());
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(),
            "error returned from database: (code: 14) unable to open database file");

  const std::string text_file = (dir_ / "notes.db").string();
  std::ofstream(text_file) << "Shopping: rice, lime, chili. Not a database but long enough.\n";
  auto not_db = load_initial(text_file);
  ASSERT_FALSE(not_db);
  EXPECT_EQ(not_db.error(), "error returned from database: (code: 26) file is not a database");

  // Loads first so the file exists and is migrated before it is made read-only; the expected error
  // shows the load fails on a write.
  load();
  EXPECT_EQ(load_error_without_write_permission(path_),
            "error returned from database: (code: 8) attempt to write a readonly database");
}
