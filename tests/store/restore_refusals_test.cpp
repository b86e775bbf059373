// Files a restore refuses although SQLite reads them, files it still takes, and the chosen
// file whatever its name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>

#include "database/backup.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/user_accounts.h"
#include "store/backup_fixture.h"
#include "store/old_release.h"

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
  const struct {
    std::string file;
    int64_t sales;
    size_t menu_items;
  } cases[] = {{release_two, 2, 12}, {own_rules, 0, 11}, {blank_category, 0, 11}};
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
