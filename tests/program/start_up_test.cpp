/*
 * Drives the program through boot to check what a start does before anyone signs in: the errors it
 * shows on the loading card, the leftover part files it removes, and the rates, tables and printer
 * it takes from the data file. Each TEST_F builds a Driver on a data path in the fixture's folder,
 * calls boot or start, then reads the App and the drawn view. The two plain TEST cases call update
 * directly with a hand-made InitialData. Helpers such as loading_app, killed_once, names_in and
 * failure_text come from the fixture headers.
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

#include "app/update.h"
#include "database/access/statement.h"
#include "database/restore.h"
#include "database/schema/migrations.h"
#include "export/write.h"
#include "killed_run.h"
#include "restaurant_fixture.h"
#include "ui/query.h"

namespace {

using M = Message;
namespace fs = std::filesystem;

// What a start finds in the data file, and what it does before anyone signs in.
class StartUpTest : public RestaurantTest {};

// Parent folders that do not exist make the load fail. The error keeps the "Database error: "
// prefix plus a non-empty reason and sets no kind. It is copied to the status line and drawn,
// while the menu, the tables and the tax input keep their empty defaults.
TEST_F(StartUpTest, AFailedStartUpLoadStaysOnTheLoadingCard) {
  Driver d(loading_app_at((dir_ / "missing" / "folder" / "quorvanta.db").string()));
  d.boot();
  EXPECT_EQ(d.app().auth_mode, AuthMode::Loading);
  EXPECT_FALSE(d.app().busy);
  ASSERT_TRUE(d.app().auth_error);
  const std::string& error = d.app().auth_error->text;
  EXPECT_TRUE(error.starts_with("Database error: ")) << error;
  EXPECT_GT(error.size(), std::string("Database error: ").size());
  EXPECT_FALSE(d.app().auth_error->kind);
  EXPECT_EQ(d.app().status, error);
  auto shown = ui::texts(d.main_view());
  EXPECT_NE(std::ranges::find(shown, error), shown.end());
  EXPECT_TRUE(d.app().menu_items.empty());
  EXPECT_TRUE(d.app().tables.empty());
  EXPECT_EQ(d.app().tax_rate_input, "0.00");
}

// What the loading card says when the start finds no file it can use: each text names the
// path, and nothing is written.
TEST_F(StartUpTest, AnUnusableDatabasePathIsNamedOnTheLoadingCard) {
  // A folder standing where the file belongs must be refused, and the check at the end proves
  // nothing was written into it.
  const fs::path folder_db = dir_ / "folder" / "quorvanta.db";
  fs::create_directories(folder_db);
  const fs::path fifo_db = dir_ / "fifo" / "quorvanta.db";
  fs::create_directories(fifo_db.parent_path());
  ASSERT_EQ(mkfifo(fifo_db.c_str(), 0600), 0);
  const fs::path device_db = dir_ / "device" / "quorvanta.db";
  fs::create_directories(device_db.parent_path());
  // A symlink to a character device, so the path exists but is not a regular file.
  fs::create_symlink("/dev/full", device_db);
  const fs::path file_folder = dir_ / "file-folder";
  { std::ofstream(file_folder) << "a file where the data folder belongs"; }
  // The data folder is a regular file here, so creating the lock file beside the database fails
  // with the system's Not a directory text.
  const fs::path under_file = file_folder / "quorvanta.db";
  const struct {
    fs::path db;
    std::string error;
  } cases[] = {
      {folder_db, folder_db.string() + " is a folder, not a database file"},
      {fifo_db, fifo_db.string() + " is not a regular file"},
      {device_db, device_db.string() + " is not a regular file"},
      {under_file, "Cannot lock " + under_file.string() + ".lock: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db.string());
    Driver d(loading_app_at(c.db.string()));
    d.boot();
    EXPECT_EQ(d.app().auth_mode, AuthMode::Loading);
    EXPECT_EQ(failure_text(d.app().auth_error), "Database error: " + c.error);
    auto shown = ui::texts(d.main_view());
    EXPECT_NE(std::ranges::find(shown, "Database error: " + c.error), shown.end());
  }
  // The folder stayed empty and the pipe was not replaced by a file.
  EXPECT_TRUE(fs::is_empty(folder_db));
  EXPECT_TRUE(fs::is_fifo(fifo_db));
}

// A restore killed with kill -9 leaves its part files; the next start removes them before it
// loads, and keeps the user's own files of the names part files had before.
TEST_F(StartUpTest, TheNextStartRemovesWhatARestoreKilledHardLeft) {
  { Driver d = set_up_restaurant(); }
  {
    // Fills the audit log with 2000 rows of 5000 hex characters each, about ten million
    // characters. This keeps the restore copying long enough for the kill to land while its part
    // file exists.
    auto c = open();
    ASSERT_TRUE(db::execute(c,
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < 2000) INSERT INTO audit_log (actor_user_id, action, entity_type, "
                            "entity_id, details) SELECT 1, 'note', 'bulk', i, "
                            "hex(randomblob(2500)) FROM n"));
  }
  const std::string chosen = (dir_ / "chosen.db").string();
  fs::copy_file(db_path(), chosen);
  const fs::path backups = dir_ / "quorvanta-backups";
  fs::create_directory(backups);
  // Files the user made with part-file names. parts skips them, so it finds only what the restore
  // wrote, and the end checks that their bytes are untouched.
  const fs::path users[] = {dir_ / "quorvanta.db.part", backups / "pre-restore-9.db.part"};
  for (const auto& f : users) std::ofstream(f) << "the user's";
  const auto parts = [&] {
    std::vector<std::string> found;
    for (const auto& folder : {dir_, backups})
      for (const auto& e : fs::directory_iterator(folder))
        if (const auto name = e.path().filename().string();
            name.find(".part") != std::string::npos &&
            std::ranges::find(users, e.path()) == std::end(users))
          found.push_back(name);
    return found;
  };
  // As the failure message says, killed_once returning false means the restore finished before the
  // predicate saw a part file.
  ASSERT_TRUE(killed_once([&] { (void)restore_backup(db_path(), chosen); },
                          [&] { return !parts().empty(); }))
      << "the restore ended before its part file was seen";

  Driver next = start();
  // Reaching the sign-in card shows that the load succeeded after the cleanup.
  EXPECT_EQ(next.app().auth_mode, AuthMode::SignIn) << failure_text(next.app().auth_error);
  EXPECT_EQ(parts(), std::vector<std::string>{});
  for (const auto& f : users) EXPECT_EQ(bytes_of(f.string()), "the user's");
}

// An export killed with kill -9 before its rename leaves a part file in the exports folder; the
// next start removes it and keeps the exports and a user's file named like a part file.
TEST_F(StartUpTest, TheNextStartRemovesWhatAnExportKilledHardLeft) {
  { Driver d = set_up_restaurant(); }
  // One finished export gives the folder a real file that the cleanup must keep.
  const fs::path exports = export_folder(db_path());
  ASSERT_TRUE(write_export(exports, "csv", "kept"));
  const std::vector<std::string> before = names_in(exports);
  const fs::path user = exports / "sales-1.pdf.12.part";
  bool seen = false;
  // A 64 MiB pdf body (64 << 20 bytes) keeps the write running. Up to five tries are made, because
  // a fast write can finish before a new name is seen.
  for (int attempt = 0; attempt < 5 && !seen; ++attempt)
    seen = killed_once([&] { (void)write_export(exports, "pdf", std::string(64 << 20, 'x')); },
                       [&] { return names_in(exports).size() > before.size(); });
  ASSERT_TRUE(seen) << "every export ended before its part file was seen";
  // Written after the kill, so the next start meets it only as a user's file.
  std::ofstream(user) << "the user's";

  Driver next = start();
  EXPECT_EQ(next.app().auth_mode, AuthMode::SignIn) << failure_text(next.app().auth_error);
  // The expected listing is the earlier exports plus the user's file, sorted so it can be compared
  // with names_in as a whole.
  std::vector<std::string> kept = before;
  kept.push_back(user.filename().string());
  std::ranges::sort(kept);
  EXPECT_EQ(names_in(exports), kept);
}

// A migration row with version 11, one above the v10 the expected text names, must stop the start
// with the path and both versions shown on the card.
TEST_F(StartUpTest, ADatabaseFromANewerReleaseStopsTheStartOnTheLoadingCard) {
  start();
  {
    auto c = open();
    auto added = db::execute(
        c, "INSERT INTO schema_migrations (version, name) VALUES (11, 'from_a_newer_release')");
    ASSERT_TRUE(added) << added.error();
  }
  Driver d(loading_app());
  d.boot();
  EXPECT_EQ(d.app().auth_mode, AuthMode::Loading);
  EXPECT_EQ(failure_text(d.app().auth_error),
            "Database error: " + db_path() +
                ": Database schema v11 is newer than this app supports (v10)");
  auto shown = ui::texts(d.main_view());
  EXPECT_NE(std::ranges::find(shown, failure_text(d.app().auth_error)), shown.end());
}

// Basis points are shown as a percent with two decimals: 725 becomes "7.25" and 1500 becomes
// "15.00".
TEST_F(StartUpTest, StartUpTakesTablesPrinterAndRatesFromTheFile) {
  {
    auto c = open();
    ASSERT_TRUE(run_migrations(c));
    for (const char* sql :
         {"UPDATE financial_settings SET tax_rate_bps = 725, staff_discount_limit_bps = 1500"})
      ASSERT_TRUE(db::execute(c, sql, {})) << sql;
  }
  {
    // The argument is the printer host the start-up brings in. With no port stored, the port input
    // shows 9100.
    Driver d(loading_app("10.0.0.9"));
    d.boot();
    EXPECT_EQ(d.app().tax_rate_input, "7.25");
    EXPECT_EQ(d.app().staff_discount_limit_input, "15.00");
    EXPECT_EQ(d.app().financial_settings.tax_rate_bps, 725);
    // No host stored: the one from the environment stays in effect.
    EXPECT_EQ(d.app().printer_host, "10.0.0.9");
    EXPECT_EQ(d.app().printer_host_input, "10.0.0.9");
    EXPECT_EQ(d.app().printer_port_input, "9100");
    EXPECT_TRUE(d.app().restaurant_name.empty());
  }

  {
    auto c = open();
    ASSERT_TRUE(db::execute(
        c, "UPDATE pos_settings SET printer_host = '10.0.0.7', printer_port = 9200", {}));
  }
  // Once the file stores a host and a port, both replace the start-up values.
  Driver stored(loading_app("10.0.0.9"));
  stored.boot();
  EXPECT_EQ(stored.app().printer_host, "10.0.0.7");
  EXPECT_EQ(stored.app().printer_port, 9200);
  EXPECT_EQ(stored.app().printer_port_input, "9200");
}

// These two messages are handled while the app is still loading and busy. The language changes,
// and a window-opened message returns no task and leaves the App as it was.
TEST_F(StartUpTest, LanguageAndWindowOpenedNeedNoGuard) {
  Driver d(loading_app());  // still loading and busy
  d.send(M::LanguageSelected{Language::Lao});
  EXPECT_EQ(d.app().language, Language::Lao);
  const App before = d.app();
  EXPECT_TRUE(d.send_only(M::WindowOpened{}).is_none());
  EXPECT_EQ(d.app(), before);
}

// The seeded tables come back with every load, so the lowest-number rule is shown on a
// hand-made result.
TEST(StartUpData, TheFirstTableIsSelectedWhenThereAreTables) {
  App app;
  InitialData data;
  // Tables arrive as 3, 5 and 8, so the lowest, 3, is selected.
  for (int n : {3, 5, 8}) {
    DiningTable t;
    t.number = static_cast<TableNumber>(n);
    data.tables.push_back(t);
  }
  update(app, M::InitialDataLoaded{data});
  EXPECT_EQ(app.selected_table, 3);

  // With no tables, a prior selection of 4 is left alone, and empty data sends the app to the
  // Setup card.
  App empty;
  empty.selected_table = 4;
  update(empty, M::InitialDataLoaded{InitialData{}});
  EXPECT_EQ(empty.selected_table, 4);
  EXPECT_EQ(empty.auth_mode, AuthMode::Setup);
}

// The start-up host stays in effect unless the file stores a host of its own; an empty stored
// text is no host.
TEST(StartUpData, AStoredHostReplacesTheStartUpHost) {
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> in_effect;
  };
  const Case cases[] = {
      {std::nullopt, "10.0.0.9"},
      {"", "10.0.0.9"},
      {"10.0.0.7", "10.0.0.7"},
  };
  for (const Case& c : cases) {
    App app = initial_app({.db_path = "quorvanta.db",
                           .main_window = ui::WindowId::unique(),
                           .printer_host = "10.0.0.9",
                           .printer_port = 9101});
    InitialData data;
    data.printer.printer_host = c.stored;
    data.printer.printer_port = 9200;
    update(app, M::InitialDataLoaded{data});
    EXPECT_EQ(app.printer_host, c.in_effect) << c.stored.value_or("<none>");
    EXPECT_EQ(app.printer_host_input, c.in_effect.value_or("")) << c.stored.value_or("<none>");
    EXPECT_EQ(app.printer_port, 9200);
    EXPECT_EQ(app.printer_port_input, "9200");
  }
}

}  // namespace
