// One program per data file: a second copy started on the same database stays on the loading
// card and says why, while the first goes on selling; once the first has ended, even by
// kill -9, the next start opens the file.

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app_process.h"
#include "database/access/statement.h"
#include "database/schema/register.h"
#include "fresh_home.h"
#include "qt_driving.h"
#include "running.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace qt_driving;

namespace {

class OneCopyPerFile : public FreshHome {
 protected:
  fs::path db() const { return home_ / "Library/Application Support/Quorvanta/quorvanta.db"; }
  std::string refused() const {
    return "Database error: Another copy of Quorvanta is using " + db().string();
  }
};

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int64_t sales_in(const fs::path& file) {
  auto c = db::connect_read_only(file.string());
  if (!c) return -1;
  return db::query_value<int64_t>(*c, "SELECT count(*) FROM sales").value_or(-1);
}

// Waits until the child has brought the file up to date.
bool child_loaded(const fs::path& file, AppProcess& app) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && app.running()) {
    if (fs::exists(file)) {
      auto c = db::connect_read_only(file.string());
      if (c &&
          db::query_value<int64_t>(*c, "SELECT MAX(version) FROM schema_migrations").value_or(0) ==
              kSupportedSchemaVersion)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

TEST_F(OneCopyPerFile, ASecondCopyIsRefusedWhileTheFirstSells) {
  Running first(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant(first));
  press(first.main, "Espresso");
  ASSERT_TRUE(pump_until([&] { return !first.state().cart.empty(); }));

  Running second(home_);
  ASSERT_TRUE(pump_until([&] { return label(second.main, refused()); }))
      << failure_text(second.state().auth_error);
  EXPECT_EQ(second.state().auth_mode, AuthMode::Loading);
  EXPECT_TRUE(label(second.main, "Preparing local database…"));

  press(first.main, "Pay & close order");
  ASSERT_TRUE(pump_until([&] {
    return first.idle() && first.state().status.starts_with("Sale #1");
  })) << first.state().status;
  EXPECT_EQ(sales_in(db()), 1);
  EXPECT_EQ(fs::file_size(db().string() + ".lock"), 0u);
}

TEST_F(OneCopyPerFile, AProgramKilledHardLeavesNothingThatStopsTheNextStart) {
  AppProcess child({{"HOME", home_.string()}, {"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child_loaded(db(), child)) << child.error_output();
  const std::string bytes = bytes_of(db());
  {
    Running second(home_);
    ASSERT_TRUE(pump_until([&] { return label(second.main, refused()); }))
        << failure_text(second.state().auth_error);
  }
  EXPECT_TRUE(bytes_of(db()) == bytes) << "the refused copy wrote to the file";

  const int status = child.kill_hard();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_TRUE(fs::exists(db().string() + ".lock"));
  Running next(home_);
  ASSERT_TRUE(pump_until([&] { return label(next.main, "Set up your restaurant"); }))
      << failure_text(next.state().auth_error);
  EXPECT_EQ(fs::file_size(db().string() + ".lock"), 0u);
}

// While the first program runs, a second whose data file is a symbolic link to the first's,
// or a hard link to it, and a second on the same home after the lock file beside the database
// was deleted, each stay on the loading card and name the path they were given.
TEST_F(OneCopyPerFile, ASecondCopyByAnotherPathToTheFileIsRefused) {
  AppProcess child({{"HOME", home_.string()}, {"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child_loaded(db(), child)) << child.error_output();
  const std::string bytes = bytes_of(db());
  TempFolder other_home("qv-home-2");
  const fs::path other_db =
      other_home.path() / "Library/Application Support/Quorvanta/quorvanta.db";
  fs::create_directories(other_db.parent_path());
  const struct {
    const char* name;
    fs::path home;
    fs::path db;
    std::function<void()> arrange;
  } cases[] = {
      {"symbolic link", other_home.path(), other_db, [&] { fs::create_symlink(db(), other_db); }},
      {"hard link", other_home.path(), other_db, [&] { fs::create_hard_link(db(), other_db); }},
      {"lock file deleted", home_, db(), [&] { fs::remove(db().string() + ".lock"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(other_db);
    c.arrange();
    Running second(c.home);
    const std::string refused =
        "Database error: Another copy of Quorvanta is using " + c.db.string();
    EXPECT_TRUE(pump_until([&] { return label(second.main, refused); }))
        << failure_text(second.state().auth_error);
    EXPECT_EQ(second.state().auth_mode, AuthMode::Loading);
  }
  EXPECT_TRUE(child.running());
  EXPECT_TRUE(bytes_of(db()) == bytes) << "a refused copy wrote to the file";
}
