// Files a restore refuses although SQLite reads them, files it still takes, and the chosen
// file whatever its name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>

#include <fmt/format.h>

#include "database/checkout.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/restore.h"
#include "database/setup_and_sign_in.h"
#include "database/user_accounts.h"
#include "models/initial_data.h"
#include "models/report.h"
#include "models/sales.h"
#include "models/user.h"
#include "security/password_hash.h"
#include "store/backup_fixture.h"
#include "store/old_release.h"
#include "store/respelt_sql.h"
#include "store/sql_dump.h"

namespace fs = std::filesystem;

namespace {

class RestoreRefusals : public BackupTest {
 protected:
  // A copy of a good file changed by `sql`, with a sale to lose.
  std::string doctored(const std::string& name, const std::string& sql) {
    const std::string file = other_database(name, "Doctored");
    run_sql(file, "INSERT INTO sales (total_cents) VALUES (500); " + sql);
    return file;
  }
  void expect_refused(const std::string& file, const std::string& error) {
    const Snapshot before = snapshot();
    const std::string chosen_bytes = bytes_of(file);
    auto r = restore_backup(path_, file);
    ASSERT_FALSE(r) << "restored";
    EXPECT_EQ(r.error(), error);
    EXPECT_TRUE(snapshot() == before) << "the live file or the backups folder changed";
    EXPECT_EQ(temp_files(), std::vector<std::string>{});
    EXPECT_TRUE(bytes_of(file) == chosen_bytes) << "the chosen file changed";
  }

  struct Refusal {
    const char* name;
    const char* sql;
    const char* error;
  };
  // Each case's file in turn, removed before the next takes its name.
  void expect_each_refused(std::span<const Refusal> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string file = doctored("doctored.db", c.sql);
      ASSERT_NO_FATAL_FAILURE(expect_refused(file, c.error));
      fs::remove(file);
    }
  }
};

TEST_F(RestoreRefusals, TriggersAndViewsThatTheMigrationsDoNotCreate) {
  const Refusal cases[] = {
      {"wipes the sales on a menu update",
       "CREATE TRIGGER wipe AFTER UPDATE ON menu_items BEGIN DELETE FROM sale_items; DELETE FROM "
       "sales; END",
       "The selected database holds a trigger this program does not create: wipe"},
      {"cheapens every sale",
       "CREATE TRIGGER cheap AFTER INSERT ON sales BEGIN UPDATE sales SET total_cents = 1 WHERE "
       "id = NEW.id; END",
       "The selected database holds a trigger this program does not create: cheap"},
      {"drops the lines",
       "CREATE TRIGGER no_lines AFTER INSERT ON sale_items BEGIN DELETE FROM sale_items WHERE "
       "sale_id = NEW.sale_id; END",
       "The selected database holds a trigger this program does not create: no_lines"},
      {"own name, other body",
       "DROP TRIGGER audit_log_no_update; CREATE TRIGGER audit_log_no_update BEFORE UPDATE ON "
       "audit_log BEGIN SELECT 1; END",
       "The selected database holds a trigger named audit_log_no_update that is not the one "
       "this program creates"},
      {"own name in capitals, on another table",
       "DROP TRIGGER audit_log_no_delete; CREATE TRIGGER AUDIT_LOG_NO_DELETE AFTER UPDATE ON "
       "menu_items BEGIN DELETE FROM sales; END",
       "The selected database holds a trigger named AUDIT_LOG_NO_DELETE that is not the one "
       "this program creates"},
      {"a view", "CREATE VIEW takings AS SELECT SUM(total_cents) FROM sales",
       "The selected database holds a view this program does not create: takings"},
      {"own index without its rule",
       "DROP INDEX one_active_order_per_table; CREATE INDEX one_active_order_per_table ON "
       "orders(table_number)",
       "The selected database holds an index named one_active_order_per_table that is not the "
       "one this program creates"},
  };
  ASSERT_NO_FATAL_FAILURE(expect_each_refused(cases));
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger','view')"),
            2);
}

// An index of its own changes no data, and a later release's migrations may add some.
TEST_F(RestoreRefusals, AnIndexOfTheFilesOwnIsTaken) {
  const std::string file = doctored("indexed.db", "CREATE INDEX sales_by_day ON sales(created_at)");
  auto r = restore_backup(path_, file);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales"), 1);
}

// Rows that break the program's rules: the restore refuses them with the text of the screen's
// own read, before anything is written.
TEST_F(RestoreRefusals, RowsAScreenCannotRead) {
  const std::string unchecked = "PRAGMA ignore_check_constraints = ON; ";
  const struct {
    const char* name;
    std::string sql;
    std::function<Status(const std::string&)> screen_read;
    std::string error;
  } cases[] = {
      {"an order whose status is lost",
       unchecked + "INSERT INTO orders (status, service_type, cashier_user_id) VALUES ('lost', "
                   "'Takeaway', 1)",
       [](const std::string& f) { return load_open_orders(f).map([](auto&&) {}); },
       "Invalid order status"},
      {"a sale total stored as text", "UPDATE sales SET total_cents = 'five'",
       [](const std::string& f) { return load_report_data(f).map([](auto&&) {}); }, ""},
      {"a sale's table number stored as text", "UPDATE sales SET table_number = 'window'",
       [](const std::string& f) { return load_receipt_history(f).map([](auto&&) {}); }, ""},
      {"a user whose role is root",
       unchecked + "INSERT INTO users (name, username, password_hash, role) VALUES ('Rex', "
                   "'rex', 'x', 'root')",
       [](const std::string& f) { return load_users(f).map([](auto&&) {}); }, "Invalid user role"},
      {"a refund amount stored as text",
       "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by) VALUES (1, "
       "'much', 'cash', 'x', 1)",
       [](const std::string& f) { return load_report_data(f).map([](auto&&) {}); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = doctored("doctored.db", c.sql);
    auto read = c.screen_read(file);
    ASSERT_FALSE(read) << "the screen reads it";
    if (!c.error.empty()) {
      EXPECT_EQ(read.error(), c.error);
    }
    ASSERT_NO_FATAL_FAILURE(expect_refused(file, read.error()));
    fs::remove(file);
  }
}

TEST_F(RestoreRefusals, AFileNoAdministratorCouldManage) {
  const Refusal cases[] = {
      {"no user", "DELETE FROM users", "The selected database has no active administrator"},
      {"the administrator inactive", "UPDATE users SET status = 'inactive'",
       "The selected database has no active administrator"},
      {"staff only", "UPDATE users SET role = 'staff'",
       "The selected database has no active administrator"},
      {"an item whose category is gone",
       "UPDATE menu_items SET category_id = 99 WHERE name = 'Espresso'",
       "The selected database holds a menu item whose category is missing: Espresso"},
  };
  ASSERT_NO_FATAL_FAILURE(expect_each_refused(cases));
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// SQL that ends a table's statement with `clause`, as if the file were made so.
std::string appended(const char* table, const std::string& clause) {
  return fmt::format(
      "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = substr(sql, 1, length(sql) - "
      "1) || ', {})' WHERE name = '{}'; PRAGMA writable_schema = OFF;",
      clause, table);
}

// SQL that puts `to` in place of `from` in a table's statement, as if the file were made so.
std::string rewritten(const char* table, const std::string& from, const std::string& to) {
  return fmt::format(
      "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '{}', '{}') "
      "WHERE name = '{}' AND instr(sql, '{}') > 0; PRAGMA writable_schema = OFF;",
      from, to, table, from);
}

// Each file is the program's own with one change that would break the program's writes or
// reads once in place; each is refused with a text naming that change, before anything is
// written.
TEST_F(RestoreRefusals, TablesThatAreNotTheProgramsOwn) {
  const std::string file = other("doctored.db");
  const std::string created_at = "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP";
  const std::string users_without_unique =
      "PRAGMA foreign_keys = OFF; CREATE TABLE u2 (id INTEGER PRIMARY KEY AUTOINCREMENT, name "
      "TEXT NOT NULL, username TEXT NOT NULL COLLATE NOCASE, password_hash TEXT NOT NULL, role "
      "TEXT NOT NULL CHECK(role IN ('admin','staff')), status TEXT NOT NULL DEFAULT 'active' "
      "CHECK(status IN ('active','inactive')), created_at TEXT NOT NULL DEFAULT "
      "CURRENT_TIMESTAMP); INSERT INTO u2 SELECT * FROM users; DROP TABLE users; ALTER TABLE u2 "
      "RENAME TO users;";
  const std::string items_without_rowid =
      "PRAGMA foreign_keys = OFF; CREATE TABLE m2 (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
      "category TEXT NOT NULL DEFAULT 'Other', category_id INTEGER, price_cents INTEGER NOT NULL "
      "CHECK(price_cents >= 0), status TEXT NOT NULL DEFAULT 'active' CHECK(status IN "
      "('active','inactive'))) WITHOUT ROWID; INSERT INTO m2 SELECT id, name, category, "
      "category_id, price_cents, status FROM menu_items; DROP TABLE menu_items; ALTER TABLE m2 "
      "RENAME TO menu_items;";
  // The program's own keys, in descending order.
  const std::string users_unique_descending =
      replaced(users_without_unique, "CURRENT_TIMESTAMP); INSERT",
               "CURRENT_TIMESTAMP, UNIQUE(username DESC)); INSERT");
  // Not the row id then, and a new item gets no id.
  const std::string items_key_descending = replaced(
      replaced(items_without_rowid, "id INTEGER PRIMARY KEY,", "id INTEGER PRIMARY KEY DESC,"),
      ") WITHOUT ROWID;", ");");
  const struct {
    const char* name;
    std::string sql;
    std::string error;
  } cases[] = {
      {"every new sale dated 2001",
       rewritten("sales", created_at, "created_at TEXT NOT NULL DEFAULT ''2001-01-01 12:00:00''"),
       "The selected database defines sales.created_at as TEXT NOT NULL DEFAULT '2001-01-01 "
       "12:00:00' where this program makes TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP"},
      {"a check no later sale passes", appended("sales", "CHECK (id <= 60)"),
       "The selected database holds a rule on sales this program does not make: CHECK(id <= 60)"},
      {"a column no sale fills", "DELETE FROM sales; " + appended("sales", "note TEXT NOT NULL"),
       "The selected database has a column this program does not make: sales.note"},
      {"a generated column that fails later sales",
       "ALTER TABLE sales ADD COLUMN late INTEGER GENERATED ALWAYS AS (1/(id<=60)) VIRTUAL NOT "
       "NULL",
       "The selected database has a column this program does not make: sales.late"},
      {"a counter with no room left",
       "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'sales'",
       "The selected database " + file +
           " leaves no room for new rows in sales: its row counter stands at "
           "9223372036854775807"},
      {"one cash sale only",
       "CREATE UNIQUE INDEX one_cash_sale ON sales(payment_method) WHERE id > 60",
       "The selected database holds an index this program does not create: one_cash_sale"},
      {"menu items without a row id", items_without_rowid,
       "The selected database defines menu_items as a table WITHOUT ROWID where this program "
       "makes an ordinary table"},
      {"usernames taken twice", users_without_unique,
       "The selected database lacks a rule on users this program makes: UNIQUE(username "
       "COLLATE NOCASE)"},
      {"the administrator's password not a hash", "UPDATE users SET password_hash = 'not-a-hash'",
       "The selected database has no administrator who can sign in: ann has a stored password "
       "this program cannot check"},
      {"the administrator without a username", "UPDATE users SET username = ''",
       "The selected database has no administrator who can sign in: an administrator has an "
       "empty username"},
      {"a sale total as text",
       "DELETE FROM sales; " +
           rewritten("sales", "total_cents INTEGER NOT NULL", "total_cents TEXT NOT NULL"),
       "The selected database defines sales.total_cents as TEXT NOT NULL where this program "
       "makes INTEGER NOT NULL"},
      {"a name that replaces its namesake",
       rewritten("users", "COLLATE NOCASE UNIQUE", "COLLATE NOCASE UNIQUE ON CONFLICT REPLACE"),
       "The selected database holds a rule on users this program does not make: ON CONFLICT "
       "REPLACE"},
      {"a sale that must name a dining table",
       rewritten("sales", "table_number INTEGER",
                 "table_number INTEGER REFERENCES restaurant_tables(number)"),
       "The selected database holds a rule on sales this program does not make: FOREIGN "
       "KEY(table_number) REFERENCES restaurant_tables(number)"},
      {"a unique index of the file's own", "CREATE UNIQUE INDEX sale_per_order ON sales(order_id)",
       "The selected database holds an index this program does not create: sale_per_order"},
      {"deleting a sale deletes its lines",
       rewritten("sale_items", "REFERENCES sales(id)", "REFERENCES sales(id) ON DELETE CASCADE"),
       "The selected database holds a rule on sale_items this program does not make: FOREIGN "
       "KEY(sale_id) REFERENCES sales(id) ON DELETE CASCADE"},
      {"deleting a user deletes their orders",
       rewritten("orders", "REFERENCES users(id)", "REFERENCES users(id) ON DELETE CASCADE"),
       "The selected database holds a rule on orders this program does not make: FOREIGN "
       "KEY(cashier_user_id) REFERENCES users(id) ON DELETE CASCADE"},
      {"ids of deleted sales taken again",
       rewritten("sales", "PRIMARY KEY AUTOINCREMENT", "PRIMARY KEY"),
       "The selected database defines sales.id as INTEGER PRIMARY KEY where this program makes "
       "INTEGER PRIMARY KEY AUTOINCREMENT"},
      {"a STRICT table",
       "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = sql || ' STRICT' WHERE name = "
       "'sales'; PRAGMA writable_schema = OFF;",
       "The selected database defines sales as a STRICT table where this program makes an "
       "ordinary table"},
      {"usernames unique in descending order", users_unique_descending,
       "The selected database holds a rule on users this program does not make: UNIQUE(username "
       "COLLATE NOCASE DESC)"},
      {"menu item ids that are not row ids", items_key_descending,
       "The selected database holds a rule on menu_items this program does not make: PRIMARY "
       "KEY(id DESC)"},
      {"a partial index of the file's own",
       "CREATE INDEX recent_sales ON sales(created_at) WHERE id > 60",
       "The selected database holds an index this program does not create: recent_sales"},
      {"an expression index that fails the largest refund",
       "CREATE INDEX refunds_by_size ON refunds(abs(amount_cents))",
       "The selected database holds an index this program does not create: refunds_by_size"},
      {"the old name of a line's item that every new line must fill",
       appended("sale_items", "product_id INTEGER NOT NULL"),
       "The selected database has a column this program does not make: sale_items.product_id"},
      {"a hash with less memory than Argon2 takes",
       "UPDATE users SET password_hash = '$argon2id$v=19$m=1,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$"
       "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA'",
       "The selected database has no administrator who can sign in: ann has a stored password "
       "this program cannot check"},
      {"a hash with more lanes than Argon2 takes",
       "UPDATE users SET password_hash = '$argon2id$v=19$m=134217728,t=2,p=16777216$"
       "c29tZXNhbHRzb21lc2FsdA$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA'",
       "The selected database has no administrator who can sign in: ann has a stored password "
       "this program cannot check"},
      {"a username with a space before it", "UPDATE users SET username = ' ann'",
       "The selected database has no administrator who can sign in: the username \" ann\" "
       "cannot be typed at sign-in"},
      {"a username with a no-break space after it",
       "UPDATE users SET username = 'ann' || char(160)",
       "The selected database has no administrator who can sign in: the username \"ann\u00a0\" "
       "cannot be typed at sign-in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(doctored("doctored.db", c.sql), file);
    expect_refused(file, c.error);  // each case on its own, whatever the one before did
    fs::remove(file);
  }
}

// The program's schema as other tools and other hands write it: SQLite takes each file for the
// program's own, so the restore does, and the restored file signs in and sells.
TEST_F(RestoreRefusals, TheProgramsTablesSpeltOtherwiseAreTaken) {
  const std::string password = "correct horse";
  auto hash = hash_password(password);
  ASSERT_TRUE(hash) << hash.error();
  std::vector<std::string> own;
  {
    auto fresh = db::connect_in_memory();
    ASSERT_TRUE(fresh && run_migrations(*fresh));
    own = sql_dump::texts(*fresh,
                          "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                          "'sqlite%' ORDER BY type <> 'table', rowid");
  }
  const struct {
    const char* name;
    std::function<std::string(std::string_view)> respell;
    std::string extra;
  } cases[] = {
      // 'Z' too: refunds.authorized_by.
      {"names in capitals", in_capitals, ""},
      {"names capitalised", capitalised, ""},
      {"COLLATE nocase in small letters",
       [](std::string_view sql) { return replaced(std::string(sql), "NOCASE", "nocase"); }, ""},
      {"tabs, line feeds and returns for spaces, CHECKs included", other_white_space, ""},
      {"an index of its own comparing with RTRIM",
       [](std::string_view sql) { return std::string(sql); },
       "CREATE INDEX payments_trimmed ON sales(payment_method COLLATE RTRIM);"},
  };
  const auto restores_signs_in_and_sells = [&](const std::string& file) {
    auto r = restore_backup(path_, file);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->restaurant_name, "Respelt");
    EXPECT_EQ(r->menu_items.size(), 11u);
    EXPECT_EQ(r->schema_version, 10);
    auto ann = sign_in(path_, "ann", password);
    ASSERT_TRUE(ann) << ann.error().text;
    const CheckoutRequest sale{.active_order_id = std::nullopt,
                               .lines = {{.menu_item_id = 1,
                                          .quantity = 2,
                                          .unit_price_cents = 250,
                                          .modifiers = "oat milk"}},
                               .totals = {.subtotal_cents = 500, .total_cents = 500},
                               .cashier_user_id = ann->id,
                               .table_number = std::nullopt,
                               .service_type = ServiceType::Takeaway,
                               .payment_method = PaymentMethod::Cash};
    auto sold = checkout(path_, sale);
    ASSERT_TRUE(sold) << sold.error();
    EXPECT_EQ(*sold, 2);
    EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sale_items WHERE sale_id = 2"), 1);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = other("respelt.db");
    std::string script;
    for (const std::string& statement : own) script += c.respell(statement) + ";\n";
    run_sql(file, script + c.extra +
                      "INSERT INTO restaurant (id, name) VALUES (1, 'Respelt'); INSERT INTO users "
                      "(name, username, password_hash, role) VALUES ('Ann', 'ann', '" +
                      *hash + "', 'admin'); INSERT INTO sales (total_cents) VALUES (700)");
    EXPECT_NO_FATAL_FAILURE(restores_signs_in_and_sells(file));
    fs::remove(file);
  }
}

// Files of the program's own, from an early release on: they go in and are migrated.
TEST_F(RestoreRefusals, FilesTheProgramWroteAreTaken) {
  // The early file once its release had the menu table and the register, before the rest.
  const std::string release_two = other("release-two.db");
  run_sql(release_two, std::string(kOldReleaseSql) +
                           "ALTER TABLE products RENAME TO menu_items; CREATE TABLE "
                           "schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                           "applied_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP); INSERT INTO "
                           "schema_migrations (version, name) VALUES (1, "
                           "'baseline_menu_sales_users'), (2, 'orders_and_tables')");
  const std::string own_rules = other("own-rules.db");
  const std::string blank_category = other("blank-category.db");
  for (const auto& file : {own_rules, blank_category}) {
    auto c = db::connect(file);
    ASSERT_TRUE(c && run_migrations(*c));
  }
  run_sql(own_rules, kOwnRulesSql);
  make_database(blank_category, "Blank");
  run_sql(blank_category,
          "INSERT INTO menu_items (id, name, category, price_cents) VALUES (12, 'Mystery', '  ', "
          "100)");
  // The early names beside the current ones, with the tables a restore requires.
  const std::string legacy_names = other("legacy-names.db");
  run_sql(legacy_names,
          std::string(kLegacyNamesBesideCurrentSql) +
              "CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, total_cents INTEGER NOT "
              "NULL, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP); CREATE TABLE users (id "
              "INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, username TEXT NOT NULL "
              "COLLATE NOCASE UNIQUE, password_hash TEXT NOT NULL, role TEXT NOT NULL, status "
              "TEXT NOT NULL DEFAULT 'active', created_at TEXT NOT NULL DEFAULT "
              "CURRENT_TIMESTAMP); INSERT INTO users (name, username, password_hash, role) "
              "VALUES ('Ana', 'ana', 'x', 'admin'); CREATE TABLE schema_migrations (version "
              "INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at TEXT NOT NULL DEFAULT "
              "CURRENT_TIMESTAMP)");
  for (const auto& file : {release_two, own_rules, legacy_names}) give_checkable_passwords(file);
  const struct {
    std::string file;
    int64_t sales;
    size_t menu_items;
  } cases[] = {
      {release_two, 2, 12}, {own_rules, 0, 11}, {blank_category, 0, 11}, {legacy_names, 0, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = restore_backup(path_, c.file);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->schema_version, 10);
    EXPECT_EQ(r->menu_items.size(), c.menu_items);
    EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales"), c.sales);
    EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), 2);
  }
}

// The up-to-date files the migration tests arrange, each with an administrator.
TEST_F(RestoreRefusals, EveryArrangedFileOfTheMigrationsIsTaken) {
  for (const auto& c : kArrangedFiles) {
    SCOPED_TRACE(c.what);
    const std::string file = other("arranged.db");
    {
      auto conn = db::connect(file);
      ASSERT_TRUE(conn && run_migrations(*conn));
    }
    run_sql(file, std::string(c.sql) +
                      ";INSERT OR IGNORE INTO users (name, username, password_hash, role) VALUES "
                      "('Ana', 'ana', 'x', 'admin')");
    give_checkable_passwords(file);
    auto r = restore_backup(path_, file);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->schema_version, 10);
    fs::remove(file);
  }
}

// What is wrong is said with the file it is wrong with.
TEST_F(RestoreRefusals, TextsNameTheFileTheyAreAbout) {
  const std::string good = other_database("good.db", "Good");
  { std::ofstream(backups()) << "a file where the backups folder goes\n"; }
  ASSERT_NO_FATAL_FAILURE(expect_refused(
      good, "Cannot create the backups folder " + backups().string() + ": Not a directory"));
  fs::remove(backups());

  // A write under way when the file and its journal were copied: the journal is hot.
  const std::string writing = other_database("writing.db", "Writing");
  const std::string chosen = other("half-written.db");
  {
    auto writer = db::connect(writing);
    ASSERT_TRUE(writer);
    // More pages than the cache holds, so that some reach the file and the journal is synced.
    ASSERT_TRUE(db::execute(*writer, "PRAGMA cache_size = 10"));
    ASSERT_TRUE(db::execute(*writer, "BEGIN IMMEDIATE"));
    ASSERT_TRUE(db::execute_batch(*writer,
                                  "UPDATE restaurant SET name = 'Half'; CREATE TABLE bulk AS WITH "
                                  "RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 100) SELECT hex(randomblob(2000)) AS y FROM n"));
    fs::copy_file(writing, chosen);
    fs::copy_file(writing + "-journal", chosen + "-journal");
    ASSERT_TRUE(db::execute(*writer, "ROLLBACK"));
  }
  ASSERT_NO_FATAL_FAILURE(
      expect_refused(chosen, "The selected file cannot be read: its journal " + chosen +
                                 "-journal holds a write that was never finished"));
}

// The clean-up of what a killed run left goes by the names the program gives its part files;
// a file chosen under such a name is read, restored and kept, with its log.
TEST_F(RestoreRefusals, AChosenFileNamedLikeAPartFileIsRestoredAndKept) {
  fs::create_directory(backups());
  const fs::path names[] = {dir_ / "quorvanta.db.part", dir_ / "quorvanta.db.2.part",
                            backups() / "quorvanta-v10-1700000000.db.part",
                            backups() / "pre-restore-1700000000-2.db.part"};
  for (const auto& chosen : names) {
    SCOPED_TRACE(chosen.filename().string());
    make_database(chosen.string(), "Chosen");
    run_sql(chosen.string(), "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
    // Its last commit only in its log, which a clean-up of part files would take with it.
    auto holder = db::connect(chosen.string());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(db::execute(*holder, "PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(db::execute(*holder, "UPDATE restaurant SET name = 'From its log'"));
    const std::string bytes = bytes_of(chosen), log = bytes_of(fs::path(chosen) += "-wal");
    ASSERT_GT(log.size(), 0u);

    auto r = restore_backup(path_, chosen.string());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->restaurant_name, "From its log");
    EXPECT_TRUE(bytes_of(chosen) == bytes) << "the chosen file changed or went";
    EXPECT_TRUE(bytes_of(fs::path(chosen) += "-wal") == log) << "its log changed or went";
    ASSERT_TRUE(holder->close());
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(chosen) += suffix);
  }
}

}  // namespace
