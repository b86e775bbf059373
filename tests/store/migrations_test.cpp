#include <gtest/gtest.h>

#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "store/old_release.h"
#include "store/sql_dump.h"
#include "store/temp_db.h"

using sql_dump::texts;
using Strings = std::vector<std::string>;

namespace {

class MigrationsTest : public TempDbTest {
 protected:
  // A second run must leave every line of the file as the first run left it.
  void expect_repeat_changes_nothing(db::Connection& conn) {
    const auto before = sql_dump::whole_file(conn);
    migrate(conn);
    const auto after = sql_dump::whole_file(conn);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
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

  EXPECT_EQ(texts(conn,
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                  "'sqlite_sequence' ORDER BY name"),
            (Strings{"audit_log", "backup_history", "financial_settings", "menu_categories",
                     "menu_items", "order_items", "orders", "pos_settings", "refunds", "restaurant",
                     "restaurant_tables", "sale_items", "sales", "schema_migrations", "shifts",
                     "users"}));
  EXPECT_EQ(texts(conn,
                  "SELECT type || ' ' || name FROM sqlite_master WHERE type IN "
                  "('index','trigger') AND sql IS NOT NULL ORDER BY name"),
            (Strings{"trigger audit_log_no_delete", "trigger audit_log_no_update",
                     "index one_active_order_per_table", "index one_open_shift_per_cashier"}));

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
  EXPECT_EQ(texts(conn, "SELECT version || ' ' || name FROM schema_migrations ORDER BY version"),
            (Strings{"1 baseline_menu_sales_users", "2 orders_and_tables", "3 voids_refunds_audit",
                     "4 financial_adjustments", "5 kitchen_and_modifiers",
                     "6 settings_and_receipts", "7 shift_reconciliation", "8 backup_restore",
                     "9 payment_tender", "10 restaurant_phone"}));
  for (const char* empty : {"restaurant", "users", "backup_history", "orders", "sales"})
    EXPECT_EQ(sql_dump::rows(conn, empty), Strings{}) << empty;
}

TEST_F(MigrationsTest, RepeatChangesOnlyTheFirstCategoriesAndMissingSeedTables) {
  auto conn = open();
  migrate(conn);
  expect_repeat_changes_nothing(conn);

  write(conn,
        "UPDATE menu_items SET category = 'Hot drinks' WHERE id = 1;"
        "UPDATE restaurant_tables SET number = 18, reserved = 1 WHERE number = 8;"
        "UPDATE pos_settings SET printer_host = '10.0.0.9', printer_port = 9101;"
        "UPDATE financial_settings SET tax_rate_bps = 700;");
  migrate(conn);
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
  write(conn, kOldReleaseSql);
  migrate(conn);

  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'products'"),
            (Strings{"0"}));
  EXPECT_EQ(texts(conn,
                  "SELECT m.id || ' ' || m.name || ' ' || m.category || ' ' || "
                  "COALESCE(c.name, '-') FROM menu_items m LEFT JOIN menu_categories c ON c.id = "
                  "m.category_id WHERE m.id IN (1, 2, 20) ORDER BY m.id"),
            (Strings{"1 House Coffee Coffee Coffee", "2 Iced Latte Coffee Coffee",
                     "20 Green Tea Other Other"}));
  EXPECT_EQ(sql_dump::columns(conn, "sale_items"),
            (Strings{"sale_id", "menu_item_id", "quantity", "unit_price_cents", "modifiers"}));
  EXPECT_EQ(sql_dump::rows(conn, "sale_items"), (Strings{"1|1|2|200|''", "1|20|1|150|''"}));
  EXPECT_EQ(texts(conn, "SELECT \"table\" FROM pragma_foreign_key_list('sale_items') ORDER BY id"),
            (Strings{"menu_items", "sales"}));
  EXPECT_EQ(texts(conn,
                  "SELECT \"table\" FROM pragma_foreign_key_list('order_items') ORDER BY "
                  "\"table\""),
            (Strings{"menu_items", "orders"}));
  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM pragma_foreign_key_check"), (Strings{"0"}));

  EXPECT_EQ(texts(conn,
                  "SELECT id || ' ' || total_cents || ' ' || subtotal_cents || ' ' || "
                  "service_type || ' ' || payment_method FROM sales ORDER BY id"),
            (Strings{"1 550 550 Dine in cash", "2 0 0 Dine in cash"}));
  EXPECT_EQ(texts(conn,
                  "SELECT id || ' ' || subtotal_cents || ' ' || total_cents FROM orders "
                  "ORDER BY id"),
            (Strings{"1 900 900", "2 0 0"}));
  EXPECT_EQ(texts(conn, "SELECT MAX(version) FROM schema_migrations"), (Strings{"10"}));

  expect_repeat_changes_nothing(conn);
}

TEST_F(MigrationsTest, LegacyNamesNextToCurrentOnesAreLeftAlone) {
  auto conn = open();
  write(conn, R"(
    CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
    INSERT INTO products VALUES (1, 'Left over');
    CREATE TABLE sale_items (sale_id INTEGER NOT NULL, product_id INTEGER,
                             menu_item_id INTEGER NOT NULL, quantity INTEGER NOT NULL,
                             unit_price_cents INTEGER NOT NULL);
  )");
  write(conn,
        "CREATE TABLE menu_items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price_cents "
        "INTEGER NOT NULL)");
  migrate(conn);
  EXPECT_EQ(sql_dump::rows(conn, "products"), (Strings{"1|'Left over'"}));
  EXPECT_EQ(sql_dump::columns(conn, "sale_items"),
            (Strings{"sale_id", "product_id", "menu_item_id", "quantity", "unit_price_cents",
                     "modifiers"}));
  EXPECT_EQ(texts(conn, "SELECT COUNT(*) FROM menu_items"), (Strings{"11"}));
}

TEST_F(MigrationsTest, BlankCategoryTextGetsNoCategory) {
  auto conn = open();
  migrate(conn);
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
  write(conn, kOwnRulesSql);
  struct Case {
    const char* sql;
    const char* holds;
  };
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
    EXPECT_TRUE(r.error().starts_with("error returned from database: (code: ")) << r.error();
    EXPECT_NE(r.error().find(c.holds), std::string::npos) << r.error();
  }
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
  write(conn, R"(
    DELETE FROM schema_migrations WHERE version >= 4;
    CREATE TRIGGER refuse_five BEFORE INSERT ON schema_migrations WHEN NEW.version = 5
      BEGIN SELECT RAISE(ABORT, 'no version five'); END;
    DELETE FROM pos_settings;
  )");
  auto r = run_migrations(conn);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "error returned from database: (code: 1811) no version five");
  EXPECT_EQ(texts(conn,
                  "SELECT group_concat(version) FROM (SELECT version FROM "
                  "schema_migrations ORDER BY version)"),
            (Strings{"1,2,3,4"}));
  EXPECT_EQ(sql_dump::rows(conn, "pos_settings"), (Strings{"1|NULL|9100"}));
}
