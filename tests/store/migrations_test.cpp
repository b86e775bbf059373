/*
 * Runs the migration sequence on temporary SQLite files and checks what it leaves behind. On a new
 * file that is the full set of tables, indexes, triggers and seed rows. An early release's file
 * must come up to date whatever capitals its names use, and the database's own constraints must
 * hold. MigrationsTest, built on TempDbTest, adds migrate and write helpers that record a fatal
 * failure carrying the error text, plus a check that a second run changes no row and no byte. The
 * last test runs each arrangement from old_release.h once through the program's sequence and once
 * through older statements, then compares the rows both leave.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "database/schema/table_definitions.h"
#include "store/old_release.h"
#include "store/respelt_sql.h"
#include "store/sql_dump.h"
#include "store/temp_db.h"

using sql_dump::texts;
using Strings = std::vector<std::string>;

namespace {

// The schema objects besides tables, as the sequence leaves them on a new file.
const Strings kIndexesAndTriggers = {"trigger audit_log_no_delete",
                                     "trigger audit_log_no_update",
                                     "index one_active_order_per_table",
                                     "index one_open_shift_per_cashier",
                                     "index open_orders_by_change",
                                     "index orders_without_amounts",
                                     "index refunds_by_sale",
                                     "index refunds_by_time",
                                     "index sale_items_by_menu_item",
                                     "index sale_items_by_sale",
                                     "index sales_by_shift",
                                     "index sales_by_time",
                                     "index sales_without_amounts",
                                     "index shift_sales_by_method",
                                     "index shifts_by_cashier"};

// Lists only objects SQLite stores with their own SQL, so the automatic indexes behind UNIQUE and
// PRIMARY KEY constraints, whose sql is NULL, are left out; ordering by name, not by the joined
// text, puts the two audit_log triggers ahead of the indexes, as kIndexesAndTriggers lists them.
Strings indexes_and_triggers(db::Connection& conn) {
  return texts(conn,
               "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('index','trigger') "
               "AND sql IS NOT NULL ORDER BY name");
}

// Every helper works on a db::Connection the caller opened; migrate and write turn a failed result
// into a fatal failure that shows the error, which ends the helper and not the calling test.
class MigrationsTest : public TempDbTest {
 protected:
  // A second run must leave every line of the file as the first run left it: it changes no
  // row and writes not one byte, not even the counter in the file's header.
  void expect_repeat_changes_nothing(db::Connection& conn) {
    // Three snapshots are taken before the second run: the dumped contents, the raw bytes and the
    // connection's running change count. The change count catches a statement that rewrites a row
    // with the same values, which the dump alone would miss.
    const auto before = sql_dump::whole_file(conn);
    const auto bytes = file_bytes();
    const int64_t changes = sqlite3_total_changes64(conn.handle());
    migrate(conn);
    EXPECT_EQ(sqlite3_total_changes64(conn.handle()), changes);
    EXPECT_TRUE(file_bytes() == bytes) << "the file was written";
    const auto after = sql_dump::whole_file(conn);
    // Sizes are compared first so the loop below cannot index past the shorter dump, and each line
    // that differs is then reported on its own.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
  }
  std::string file_bytes() const {
    // Binary mode keeps newline translation from hiding a changed byte; a file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void migrate(db::Connection& conn) {
    auto done = run_migrations(conn);
    ASSERT_TRUE(done) << done.error();
  }
  void write(db::Connection& conn, const std::string& sql) {
    auto done = db::execute_batch(conn, sql);
    ASSERT_TRUE(done) << done.error();
  }
};

}  // namespace

TEST_F(MigrationsTest, NewFileGetsTheWholeSchemaAndSeeds) {
  auto conn = open();
  migrate(conn);

  // sqlite_sequence is excluded because SQLite creates it itself for AUTOINCREMENT tables; the
  // sixteen names left are all created by the sequence.
  EXPECT_EQ(texts(conn,
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                  "'sqlite_sequence' ORDER BY name"),
            (Strings{"audit_log", "backup_history", "financial_settings", "menu_categories",
                     "menu_items", "order_items", "orders", "pos_settings", "refunds", "restaurant",
                     "restaurant_tables", "sale_items", "sales", "schema_migrations", "shifts",
                     "users"}));
  EXPECT_EQ(indexes_and_triggers(conn), kIndexesAndTriggers);

  // Column order is compared, not just membership, so this pins the layout a new file gets; a
  // migrated old file keeps its own order, as sales_columns in the capitals test shows.
  EXPECT_EQ(sql_dump::columns(conn, "sales"),
            (Strings{"id", "total_cents", "service_type", "table_number", "created_at",
                     "cashier_user_id", "order_id", "shift_id", "payment_method", "subtotal_cents",
                     "discount_cents", "service_charge_cents", "tax_cents", "tip_cents"}));
  EXPECT_EQ(
      sql_dump::columns(conn, "orders"),
      (Strings{"id", "status", "service_type", "table_number", "cashier_user_id", "created_at",
               "updated_at", "cancellation_reason", "cancelled_by", "subtotal_cents",
               "discount_cents", "service_charge_cents", "tax_cents", "tip_cents", "total_cents"}));
  EXPECT_EQ(sql_dump::columns(conn, "sale_items"),
            (Strings{"sale_id", "menu_item_id", "quantity", "unit_price_cents", "modifiers"}));
  EXPECT_EQ(sql_dump::columns(conn, "order_items"),
            (Strings{"order_id", "menu_item_id", "quantity", "unit_price_cents", "modifiers"}));

  // sql_dump::rows renders each row as its values joined by '|', with NULL spelt out and text
  // quoted, which is why the edited setting later reads back in quotes.
  EXPECT_EQ(sql_dump::rows(conn, "pos_settings"), (Strings{"1|NULL|9100"}));
  EXPECT_EQ(sql_dump::rows(conn, "financial_settings"), (Strings{"1|0|0|0|2000"}));
  EXPECT_EQ(texts(conn,
                  "SELECT number || ':' || seats || ':' || reserved FROM restaurant_tables "
                  "ORDER BY number"),
            (Strings{"1:2:0", "2:2:0", "3:4:0", "4:4:0", "5:4:0", "6:4:0", "7:6:0", "8:6:0"}));
  EXPECT_EQ(
      texts(conn,
            "SELECT m.id || ' ' || m.name || ' ' || m.price_cents || ' ' || m.category || "
            "' ' || m.status || ' ' || c.name FROM menu_items m JOIN menu_categories c ON "
            "c.id = m.category_id ORDER BY m.id"),
      (Strings{"1 Espresso 250 Coffee active Coffee", "2 Iced Latte 400 Coffee active Coffee",
               "3 Croissant 320 Bakery active Bakery", "4 Matcha Tea 450 Drinks active Drinks",
               "5 Sandwich 600 Main dishes active Main dishes",
               "6 Chicken Fried Rice 750 Main dishes active Main dishes",
               "7 Beef Noodles 850 Main dishes active Main dishes",
               "8 Caesar Salad 550 Starters active Starters",
               "9 French Fries 350 Starters active Starters",
               "10 Cheesecake 450 Desserts active Desserts",
               "11 Lemon Soda 300 Drinks active Drinks"}));
  EXPECT_EQ(texts(conn, "SELECT name FROM menu_categories ORDER BY name"),
            (Strings{"Bakery", "Coffee", "Desserts", "Drinks", "Main dishes", "Starters"}));
  // Each step records one row, so the versions must run from 1 to 10 without a gap for the file to
  // count as up to date.
  EXPECT_EQ(texts(conn, "SELECT version || ' ' || name FROM schema_migrations ORDER BY version"),
            (Strings{"1 baseline_menu_sales_users", "2 orders_and_tables", "3 voids_refunds_audit",
                     "4 financial_adjustments", "5 kitchen_and_modifiers",
                     "6 settings_and_receipts", "7 shift_reconciliation", "8 backup_restore",
                     "9 payment_tender", "10 restaurant_phone"}));
  // Tables the sequence does not seed must be empty after the first run.
  for (const char* empty : {"restaurant", "users", "backup_history", "orders", "sales"})
    EXPECT_EQ(sql_dump::rows(conn, empty), Strings{}) << empty;
}

// Edits the program's own seeds after a full run and runs again. Only item 1's category text is
// put back. Table 8 returns as a new row beside the renumbered 18, and both settings rows keep
// their edits.
TEST_F(MigrationsTest, RepeatChangesOnlyTheFirstCategoriesAndMissingSeedTables) {
  auto conn = open();
  migrate(conn);
  // The untouched file must already be stable before any of the edits below are made.
  expect_repeat_changes_nothing(conn);

  write(conn,
        "UPDATE menu_items SET category = 'Hot drinks' WHERE id = 1;"
        "UPDATE restaurant_tables SET number = 18, reserved = 1 WHERE number = 8;"
        "UPDATE pos_settings SET printer_host = '10.0.0.9', printer_port = 9101;"
        "UPDATE financial_settings SET tax_rate_bps = 700;");
  migrate(conn);
  // The category text is restored before categories are collected from item text, so 'Hot drinks'
  // never becomes a category, as the last check confirms.
  EXPECT_EQ(texts(conn, "SELECT category FROM menu_items WHERE id = 1"), (Strings{"Coffee"}));
  EXPECT_EQ(texts(conn,
                  "SELECT number || ':' || seats || ':' || reserved FROM restaurant_tables "
                  "WHERE number >= 8 ORDER BY number"),
            (Strings{"8:6:0", "18:6:1"}));
  EXPECT_EQ(sql_dump::rows(conn, "pos_settings"), (Strings{"1|'10.0.0.9'|9101"}));
  EXPECT_EQ(texts(conn, "SELECT tax_rate_bps FROM financial_settings"), (Strings{"700"}));
  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM menu_categories WHERE name = 'Hot drinks'"),
            (Strings{"0"}));
}

TEST_F(MigrationsTest, OldReleaseFileIsBroughtUpToDate) {
  auto conn = open();
  // kOldReleaseSql starts from products and a sale_items.product_id; after the run products is
  // gone and its rows live on in menu_items under their old ids.
  write(conn, kOldReleaseSql);
  migrate(conn);

  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'products'"),
            (Strings{"0"}));
  // Ids 1 and 2 take the seeded categories by id, so the old 'House Coffee' keeps its name but is
  // filed under Coffee; id 20, outside the seeds, ends under Other.
  EXPECT_EQ(texts(conn,
                  "SELECT m.id || ' ' || m.name || ' ' || m.category || ' ' || "
                  "COALESCE(c.name, '-') FROM menu_items m LEFT JOIN menu_categories c ON c.id = "
                  "m.category_id WHERE m.id IN (1, 2, 20) ORDER BY m.id"),
            (Strings{"1 House Coffee Coffee Coffee", "2 Iced Latte Coffee Coffee",
                     "20 Green Tea Other Other"}));
  EXPECT_EQ(sql_dump::columns(conn, "sale_items"),
            (Strings{"sale_id", "menu_item_id", "quantity", "unit_price_cents", "modifiers"}));
  // The carried-over lines get an empty modifiers text, and item 20's line survives because the
  // item kept its id.
  EXPECT_EQ(sql_dump::rows(conn, "sale_items"), (Strings{"1|1|2|200|''", "1|20|1|150|''"}));
  // Both foreign key lists show the references to products were rewritten to menu_items while the
  // links to sales and orders stayed.
  EXPECT_EQ(texts(conn, "SELECT \"table\" FROM pragma_foreign_key_list('sale_items') ORDER BY id"),
            (Strings{"menu_items", "sales"}));
  EXPECT_EQ(texts(conn,
                  "SELECT \"table\" FROM pragma_foreign_key_list('order_items') ORDER BY "
                  "\"table\""),
            (Strings{"menu_items", "orders"}));
  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM pragma_foreign_key_check"), (Strings{"0"}));

  // Sales written before the amount columns existed get subtotal equal to total, so 550 becomes
  // 550 550 and the zero sale stays 0 0.
  EXPECT_EQ(texts(conn,
                  "SELECT id || ' ' || total_cents || ' ' || subtotal_cents || ' ' || "
                  "service_type || ' ' || payment_method FROM sales ORDER BY id"),
            (Strings{"1 550 550 Dine in cash", "2 0 0 Dine in cash"}));
  // Orders take subtotal and total from their lines: order 1 is 3 × 200 + 2 × 150 = 900, while
  // order 2 has no lines and gets 0.
  EXPECT_EQ(texts(conn,
                  "SELECT id || ' ' || subtotal_cents || ' ' || total_cents FROM orders "
                  "ORDER BY id"),
            (Strings{"1 900 900", "2 0 0"}));
  EXPECT_EQ(texts(conn, "SELECT MAX(version) FROM schema_migrations"), (Strings{"10"}));
  EXPECT_EQ(indexes_and_triggers(conn), kIndexesAndTriggers);

  expect_repeat_changes_nothing(conn);
}

// SQLite takes "PRODUCTS", "Product_id" and "CATEGORY" for the names the sequence looks for,
// and so does the sequence: an early release's file spelt so comes up to date as its own does.
TEST_F(MigrationsTest, NamesInOtherCapitalsAreTheSameNames) {
  // Each respelling runs into its own file under dir_, so the two cases share no state.
  const struct {
    const char* name;
    std::string (*respell)(std::string_view);
  } cases[] = {{"in capitals", in_capitals}, {"capitalised", capitalised}};
  // created_at sits third here, unlike on a new file, because the old table's columns are kept and
  // the later ones are appended after them.
  const Strings sales_columns = {"id",
                                 "total_cents",
                                 "created_at",
                                 "service_type",
                                 "table_number",
                                 "cashier_user_id",
                                 "order_id",
                                 "shift_id",
                                 "payment_method",
                                 "subtotal_cents",
                                 "discount_cents",
                                 "service_charge_cents",
                                 "tax_cents",
                                 "tip_cents"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir_ / (std::string(c.name) + ".db")).string();
    auto conn = db::connect(file);
    ASSERT_TRUE(conn) << conn.error();
    write(*conn, c.respell(kOldReleaseSql));
    migrate(*conn);
    // lower() lets the comparison hold whatever case the kept columns were spelt in.
    auto columns = [&](const char* table) {
      return texts(*conn, "SELECT lower(name) FROM pragma_table_info(?) ORDER BY cid", {table});
    };
    // COLLATE NOCASE makes a leftover 'PRODUCTS' or 'Products' count too.
    EXPECT_EQ(
        texts(*conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'products' COLLATE NOCASE"),
        (Strings{"0"}));
    EXPECT_EQ(texts(*conn,
                    "SELECT m.id || ' ' || m.name || ' ' || m.category || ' ' || c.name FROM "
                    "menu_items m JOIN menu_categories c ON c.id = m.category_id WHERE m.id IN "
                    "(1, 2, 20) ORDER BY m.id"),
              (Strings{"1 House Coffee Coffee Coffee", "2 Iced Latte Coffee Coffee",
                       "20 Green Tea Other Other"}));
    EXPECT_EQ(columns("sale_items"),
              (Strings{"sale_id", "menu_item_id", "quantity", "unit_price_cents", "modifiers"}));
    EXPECT_EQ(sql_dump::rows(*conn, "sale_items"), (Strings{"1|1|2|200|''", "1|20|1|150|''"}));
    EXPECT_EQ(columns("sales"), sales_columns);
    EXPECT_EQ(columns("orders"),
              (Strings{"id", "status", "service_type", "table_number", "cashier_user_id",
                       "created_at", "updated_at", "cancellation_reason", "cancelled_by",
                       "subtotal_cents", "discount_cents", "service_charge_cents", "tax_cents",
                       "tip_cents", "total_cents"}));
    EXPECT_EQ(texts(*conn, "SELECT id || ' ' || subtotal_cents FROM sales ORDER BY id"),
              (Strings{"1 550", "2 0"}));
    EXPECT_EQ(texts(*conn, "SELECT MAX(version) FROM schema_migrations"), (Strings{"10"}));
    EXPECT_EQ(indexes_and_triggers(*conn), kIndexesAndTriggers);
  }
}

// A view, an index or a trigger of the name is no table; a table is one however it is spelt.
TEST_F(MigrationsTest, ATableExistsByAnySpellingAndNothingElseIsOne) {
  auto conn = open();
  migrate(conn);
  // The view gives a non-table object to look up; sales_by_time and audit_log_no_update, used
  // below, are an index and a trigger the sequence itself created.
  write(conn, "CREATE VIEW open_sales AS SELECT id FROM sales");
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"users", true},
      {"USERS", true},
      {"Schema_Migrations", true},
      {"sqlite_sequence", true},  // the counters of AUTOINCREMENT tables
      {"user", false},
      {"users ", false},
      {"open_sales", false},
      {"sales_by_time", false},
      {"audit_log_no_update", false},
  };
  for (const auto& c : cases) {
    auto exists = table_exists(conn, c.name);
    // A lookup that fails stops the test rather than reading as false.
    ASSERT_TRUE(exists) << exists.error();
    EXPECT_EQ(*exists, c.exists) << c.name;
  }
}

TEST_F(MigrationsTest, LegacyNamesNextToCurrentOnesAreLeftAlone) {
  auto conn = open();
  // Both products and menu_items exist here, and sale_items has both product_id and menu_item_id,
  // so no rename can take place.
  write(conn, kLegacyNamesBesideCurrentSql);
  migrate(conn);
  // products keeps its row and sale_items keeps its extra column in place, while the seeds still
  // fill menu_items to eleven items.
  EXPECT_EQ(sql_dump::rows(conn, "products"), (Strings{"1|'Left over'"}));
  EXPECT_EQ(sql_dump::columns(conn, "sale_items"),
            (Strings{"sale_id", "product_id", "menu_item_id", "quantity", "unit_price_cents",
                     "modifiers"}));
  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM menu_items"), (Strings{"11"}));
}

TEST_F(MigrationsTest, BlankCategoryTextGetsNoCategory) {
  auto conn = open();
  migrate(conn);
  // Two spaces trim to an empty string, so no category is created from it and the item's
  // category_id stays NULL; the count stays at the six seeded categories.
  write(conn,
        "INSERT INTO menu_items (id, name, category, price_cents) VALUES (12, 'Mystery', "
        "'  ', 100)");
  migrate(conn);
  EXPECT_EQ(texts(conn, "SELECT quote(category_id) FROM menu_items WHERE id = 12"),
            (Strings{"NULL"}));
  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM menu_categories"), (Strings{"6"}));
}

TEST_F(MigrationsTest, DatabaseKeepsItsOwnRules) {
  auto conn = open();
  migrate(conn);
  // kOwnRulesSql adds an audit row, an open and a paid order on table 4 and an open shift for user
  // 1; each case below then breaks one rule.
  write(conn, kOwnRulesSql);
  struct Case {
    const char* sql;
    const char* holds;
  };
  // The paid order shares table 4 with the open one, so the uniqueness on orders covers only some
  // statuses, yet a 'billing' order is still refused. The shift case shows an open shift blocks a
  // second one for the same cashier. No user 99 exists, so the audit row's actor reference fails,
  // which shows foreign keys are enforced on this connection.
  const Case cases[] = {
      {"UPDATE audit_log SET details = 'changed'", "audit log is immutable"},
      {"DELETE FROM audit_log", "audit log is immutable"},
      {"INSERT INTO orders (status, service_type, table_number, cashier_user_id) VALUES "
       "('billing', 'Dine in', 4, 1)",
       "(code: 2067) UNIQUE constraint failed: orders.table_number"},
      {"INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (1, 0)",
       "(code: 2067) UNIQUE constraint failed: shifts.cashier_user_id"},
      {"INSERT INTO audit_log (actor_user_id, action, entity_type, entity_id, details) VALUES "
       "(99, 'void', 'order', 1, '')",
       "FOREIGN KEY constraint failed"},
  };
  for (const auto& c : cases) {
    auto r = db::execute(conn, c.sql);
    ASSERT_FALSE(r) << c.sql;
    // Every refusal must come back through the database error path, with the prefix that
    // db::execute puts before SQLite's own message.
    EXPECT_TRUE(r.error().starts_with("error returned from database: (code: ")) << r.error();
    EXPECT_NE(r.error().find(c.holds), std::string::npos) << r.error();
  }
  // Both refused audit_log changes left the single audit row in place.
  EXPECT_EQ(sql_dump::rows(conn, "audit_log").size(), 1u);
  // A closed shift frees the cashier; a paid order frees the table.
  write(conn,
        "UPDATE shifts SET closed_at = CURRENT_TIMESTAMP;"
        "INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (1, 0);"
        "UPDATE orders SET status = 'cancelled' WHERE status = 'open';"
        "INSERT INTO orders (status, service_type, table_number, cashier_user_id) "
        "VALUES ('open', 'Dine in', 4, 1);");
}

TEST_F(MigrationsTest, FailingStepEndsTheRunAndKeepsEarlierWork) {
  auto conn = open();
  migrate(conn);
  // Removes versions 4 and up and makes any insert of version 5 raise, so step 4 reruns and step 5
  // fails; pos_settings is emptied to see whether its seed ran again.
  write(conn, R"(
    DELETE FROM schema_migrations WHERE version >= 4;
    CREATE TRIGGER refuse_five BEFORE INSERT ON schema_migrations WHEN NEW.version = 5
      BEGIN SELECT RAISE(ABORT, 'no version five'); END;
    DELETE FROM pos_settings;
  )");
  auto r = run_migrations(conn);
  ASSERT_FALSE(r);
  // The error carries the trigger's own text, so the failure came from recording version 5.
  EXPECT_EQ(r.error(), "error returned from database: (code: 1811) no version five");
  // Version 4 stayed recorded and nothing after it was, so the run stopped at the failing step
  // without undoing the earlier one.
  EXPECT_EQ(texts(conn,
                  "SELECT group_concat(version) FROM (SELECT version FROM "
                  "schema_migrations ORDER BY version)"),
            (Strings{"1,2,3,4"}));
  // The emptied settings row is back, so the step that seeds it ran and stayed committed before
  // the failure.
  EXPECT_EQ(sql_dump::rows(conn, "pos_settings"), (Strings{"1|NULL|9100"}));
}

namespace {

// The statements of the sequence that now pass over the rows already holding what they would
// write, as they were before; on a file otherwise up to date the other steps do nothing.
const char* const kStepsWritingEveryRow[] = {
    "INSERT OR IGNORE INTO restaurant_tables (number, seats) VALUES "
    "(1,2),(2,2),(3,4),(4,4),(5,4),(6,4),(7,6),(8,6)",
    "UPDATE sales SET subtotal_cents=total_cents WHERE subtotal_cents=0 AND discount_cents=0 AND "
    "service_charge_cents=0 AND tax_cents=0 AND tip_cents=0",
    "UPDATE orders SET subtotal_cents=COALESCE((SELECT SUM(quantity*unit_price_cents) FROM "
    "order_items WHERE order_id=orders.id),0), total_cents=COALESCE((SELECT "
    "SUM(quantity*unit_price_cents) FROM order_items WHERE order_id=orders.id),0) WHERE "
    "total_cents=0 AND discount_cents=0 AND service_charge_cents=0 AND tax_cents=0 AND "
    "tip_cents=0",
    "INSERT OR IGNORE INTO menu_items (id, name, price_cents) VALUES "
    "(1,'Espresso',250),(2,'Iced Latte',400),(3,'Croissant',320),(4,'Matcha Tea',450),"
    "(5,'Sandwich',600)",
    "UPDATE menu_items SET category = CASE id WHEN 1 THEN 'Coffee' WHEN 2 THEN 'Coffee' WHEN 3 "
    "THEN 'Bakery' WHEN 4 THEN 'Drinks' WHEN 5 THEN 'Main dishes' ELSE category END",
    "INSERT OR IGNORE INTO menu_items (id, name, category, price_cents) VALUES "
    "(6,'Chicken Fried Rice','Main dishes',750),(7,'Beef Noodles','Main dishes',850),"
    "(8,'Caesar Salad','Starters',550),(9,'French Fries','Starters',350),"
    "(10,'Cheesecake','Desserts',450),(11,'Lemon Soda','Drinks',300)",
    "INSERT OR IGNORE INTO menu_categories (name) SELECT DISTINCT trim(category) FROM menu_items "
    "WHERE trim(category) <> ''",
    "UPDATE menu_items SET category_id = (SELECT id FROM menu_categories WHERE name = "
    "menu_items.category COLLATE NOCASE) WHERE category_id IS NULL",
};

// Everything those statements touch. The ids of seeded tables and categories are left out:
// the old statements' ignored rows used up ids of the AUTOINCREMENT counter, so a row seeded
// again took a later one. Items name their category instead of its id.
Strings content(db::Connection& conn) {
  Strings out;
  // Whole rows of the four tables that hold amounts and lines, each prefixed with its table name
  // so equal rows from different tables stay distinct.
  for (const char* table : {"sales", "orders", "order_items", "sale_items"})
    for (auto& r : sql_dump::rows(conn, table)) out.push_back(std::string(table) + " " + r);
  // Restaurant tables and categories appear without their ids, and items show their category by
  // name; quote() keeps NULL apart from blank text.
  for (const char* sql :
       {"SELECT number || ':' || seats || ':' || reserved FROM restaurant_tables ORDER BY number",
        "SELECT name FROM menu_categories ORDER BY name",
        "SELECT m.id || '|' || m.name || '|' || quote(m.category) || '|' || COALESCE(c.name, "
        "'none') || '|' || m.price_cents || '|' || m.status FROM menu_items m LEFT JOIN "
        "menu_categories c ON c.id = m.category_id ORDER BY m.id"})
    for (auto& r : texts(conn, sql)) out.push_back(std::move(r));
  return out;
}

}  // namespace

// Each arrangement on an up-to-date file, then once the program's sequence and once the old
// statements: both leave the same rows, and the program's second run writes nothing.
TEST_F(MigrationsTest, LimitedStepsLeaveWhatTheStepsWritingEveryRowLeft) {
  for (const auto& c : kArrangedFiles) {
    SCOPED_TRACE(c.what);
    const std::string ours = (dir_ / "ours.db").string(), old = (dir_ / "old.db").string();
    // Both files are removed first so each arrangement starts from a new file rather than the
    // previous pass's.
    for (const auto& f : {ours, old}) std::filesystem::remove(f);
    {
      // The inner scope closes the setup connection before the copy, so the copy holds everything
      // that was written.
      auto conn = db::connect(ours);
      ASSERT_TRUE(conn);
      migrate(*conn);
      write(*conn, c.sql);
    }
    std::filesystem::copy_file(ours, old);
    auto a = db::connect(ours);
    auto b = db::connect(old);
    ASSERT_TRUE(a && b);
    // a gets the program's sequence and b the older statements in the listed order; both must then
    // hold the same rows and a the full set of indexes and triggers.
    migrate(*a);
    for (const char* sql : kStepsWritingEveryRow) write(*b, sql);
    EXPECT_EQ(content(*a), content(*b));
    EXPECT_EQ(indexes_and_triggers(*a), kIndexesAndTriggers);

    // The same stability check as expect_repeat_changes_nothing, done here against the ours file
    // by path.
    const int64_t changes = sqlite3_total_changes64(a->handle());
    std::ifstream in(ours, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    migrate(*a);
    EXPECT_EQ(sqlite3_total_changes64(a->handle()), changes);
    std::ifstream again(ours, std::ios::binary);
    EXPECT_TRUE(bytes == std::string(std::istreambuf_iterator<char>(again),
                                     std::istreambuf_iterator<char>()))
        << "the file was written";
  }
}
