#include <cstdint>
#include <filesystem>
#include <string>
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

}  // namespace

TEST_F(BackupRestoreFlow, ASaleMadeAfterTheBackupIsGoneAfterTheRestoreAndKeptInTheSafetyCopy) {
  Running app(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant(app));
  const fs::path live = app.state().db_path;

  press(app.main, "Settings");
  ASSERT_TRUE(app.idle_with("Create backup now"));
  press(app.main, "Create backup now");
  const std::string created = "Backup created: ";
  ASSERT_TRUE(pump_until([&] {
    const auto& s = app.state().backup_status;
    return app.idle() && s && s->starts_with(created);
  })) << app.state().backup_status.value_or("");
  const fs::path backup = app.state().backup_status->substr(created.size());
  EXPECT_TRUE(label(app.main, created + backup.string()));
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
