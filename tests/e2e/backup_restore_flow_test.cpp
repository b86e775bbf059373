#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "database/access/statement.h"
#include "fresh_home.h"
#include "qt_driving.h"
#include "running.h"

namespace fs = std::filesystem;
using namespace qt_driving;

namespace {

class BackupRestoreFlow : public FreshHome {};

int64_t sales_in(const fs::path& file) {
  auto c = db::connect_read_only(file.string());
  if (!c) return -1;
  return db::query_value<int64_t>(*c, "SELECT count(*) FROM sales").value_or(-1);
}

std::vector<fs::path> safety_copies(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with("pre-restore-")) found.push_back(e.path());
  return found;
}

constexpr std::string_view kCreated = "Backup created: ";

// "Create backup now" on the Settings screen; gives the path it shows, empty when none shows.
fs::path backup_through_settings(const Running& app) {
  press(app.main, "Settings");
  if (!app.idle_with("Create backup now")) return {};
  press(app.main, "Create backup now");
  if (!pump_until([&] {
        const auto& s = app.state().backup_status;
        return app.idle() && s && s->starts_with(kCreated);
      }))
    return {};
  return app.state().backup_status->substr(kCreated.size());
}

}  // namespace

TEST_F(BackupRestoreFlow, ASaleMadeAfterTheBackupIsGoneAfterTheRestoreAndKeptInTheSafetyCopy) {
  Running app(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant(app));
  const fs::path live = app.state().db_path;

  const fs::path backup = backup_through_settings(app);
  ASSERT_FALSE(backup.empty()) << app.state().backup_status.value_or("");
  EXPECT_TRUE(label(app.main, std::string(kCreated) + backup.string()));
  EXPECT_EQ(backup.parent_path(), live.parent_path() / "quorvanta-backups");
  ASSERT_TRUE(fs::is_regular_file(backup));

  press(app.main, "POS");
  ASSERT_TRUE(app.idle_with("Espresso"));
  press(app.main, "Espresso");
  ASSERT_TRUE(pump_until([&] { return !app.state().cart.empty(); }));
  press(app.main, "Pay & close order");
  ASSERT_TRUE(pump_until([&] { return app.idle() && app.state().status.starts_with("Sale #1"); }))
      << app.state().status;
  EXPECT_TRUE(label(app.main, app.state().status));
  press(app.main, "Receipts");
  ASSERT_TRUE(pump_until([&] { return app.idle() && label(app.main, "Receipt #1"); }));
  EXPECT_EQ(sales_in(live), 1);

  press(app.main, "Settings");
  ASSERT_TRUE(app.idle_with("Validate & restore backup"));
  QLineEdit* path = input_labelled(app.main, "Backup file path to restore");
  ASSERT_NE(path, nullptr);
  type(path, backup.string());
  press(app.main, "Validate & restore backup");
  ASSERT_TRUE(app.idle_with("Sign in")) << app.state().backup_status.value_or("");
  EXPECT_EQ(app.state().backup_status, "Restore complete. Sign in using the restored database.");
  EXPECT_FALSE(app.state().current_user);

  ASSERT_NO_FATAL_FAILURE(sign_in(app, "ann", "secret123"));
  press(app.main, "Receipts");
  ASSERT_TRUE(pump_until([&] { return app.idle() && label(app.main, "Receipt History"); }));
  EXPECT_TRUE(app.state().receipts.empty());
  EXPECT_FALSE(label(app.main, "Receipt #1"));
  press(app.main, "Settings");
  ASSERT_TRUE(app.idle_with("Create backup now"));
  EXPECT_TRUE(label(app.main, "Restore complete. Sign in using the restored database."));

  EXPECT_EQ(sales_in(live), 0);
  EXPECT_EQ(sales_in(backup), 0);
  const std::vector<fs::path> copies = safety_copies(backup.parent_path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(sales_in(copies.front()), 1);
  for (const fs::path& file : {live, backup, copies.front()}) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(int(fs::status(file).permissions()), 0600);
  }
  EXPECT_EQ(int(fs::status(backup.parent_path()).permissions()), 0700);
}

// A backup someone changed: one trigger more, which would wipe the sales at the next start.
// The Settings screen says why it is refused, and the live file and the sales stay.
TEST_F(BackupRestoreFlow, ADoctoredBackupIsRefusedThroughTheSettingsScreen) {
  Running app(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant(app));
  const fs::path live = app.state().db_path;
  const fs::path backup = backup_through_settings(app);
  ASSERT_FALSE(backup.empty()) << app.state().backup_status.value_or("");
  const fs::path doctored = home_ / "doctored.db";
  fs::copy_file(backup, doctored);
  {
    auto c = db::connect(doctored.string());
    ASSERT_TRUE(c);
    ASSERT_TRUE(db::execute(*c,
                            "CREATE TRIGGER wipe AFTER UPDATE ON menu_items BEGIN DELETE FROM "
                            "sale_items; DELETE FROM sales; END"));
  }
  const std::string live_bytes = [&] {
    std::ifstream in(live, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  QLineEdit* path = input_labelled(app.main, "Backup file path to restore");
  ASSERT_NE(path, nullptr);
  type(path, doctored.string());
  press(app.main, "Validate & restore backup");
  const std::string refused =
      "Restore rejected: The selected database holds a trigger this program does not create: wipe";
  ASSERT_TRUE(pump_until([&] { return app.idle() && label(app.main, refused); }))
      << app.state().backup_status.value_or("");
  EXPECT_TRUE(app.state().current_user);
  std::ifstream in(live, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == live_bytes);
  EXPECT_TRUE(safety_copies(backup.parent_path()).empty());
}
