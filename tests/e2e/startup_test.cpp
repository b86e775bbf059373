#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "app_process.h"
#include "database/access/statement.h"
#include "database/schema/register.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class TempHome : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(home_.empty()); }

  fs::path data_folder() const { return home_ / "Library/Application Support/Quorvanta"; }

  TempFolder folder_{"qv-home"};
  fs::path home_ = folder_.path();
};

// The schema version the file records, or none while it is missing or being written.
std::optional<int64_t> schema_version(const fs::path& file) {
  if (!fs::exists(file)) return std::nullopt;
  auto conn = db::connect_read_only(file.string());
  if (!conn) return std::nullopt;
  auto version = db::query_value<int64_t>(*conn, "SELECT MAX(version) FROM schema_migrations");
  if (!version) return std::nullopt;
  return *version;
}

// Waits until the child's start-up load has brought the file up to date, giving up when the
// child ends or the deadline passes.
bool loaded(const fs::path& file, AppProcess& app) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (schema_version(file) == kSupportedSchemaVersion) return true;
    if (!app.running()) return schema_version(file) == kSupportedSchemaVersion;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

TEST_F(TempHome, StartsHeadlessCreatesItsDatabaseAndStops) {
  AppProcess app({{"HOME", home_.string()}, {"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(app.started());
  fs::path db = data_folder() / "quorvanta.db";
  ASSERT_TRUE(loaded(db, app)) << app.error_output();
  EXPECT_TRUE(app.running()) << "the program ended by itself: " << app.error_output();
  EXPECT_TRUE(fs::is_directory(data_folder()));

  int status = app.stop();
  EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGTERM : WEXITSTATUS(status) == 0);
  EXPECT_EQ(app.error_output(), "");
  EXPECT_TRUE(fs::is_regular_file(db));
  EXPECT_EQ(schema_version(db), kSupportedSchemaVersion);
}

// A display socket nobody accepts on: Qt gets past its own checks and then fails to connect.
class RefusingDisplay {
 public:
  RefusingDisplay() {
    fs::create_directories("/tmp/.X11-unix");
    number_ = 900 + getpid() % 90;
    path_ = fmt::format("/tmp/.X11-unix/X{}", number_);
    fs::remove(path_);
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path_.copy(addr.sun_path, sizeof addr.sun_path - 1);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RefusingDisplay() {
    close(fd_);
    fs::remove(path_);
  }
  bool ready() const { return bound_; }
  std::string display() const { return fmt::format(":{}", number_); }

 private:
  int number_ = 0;
  std::string path_;
  int fd_ = -1;
  bool bound_ = false;
};

TEST_F(TempHome, WithoutAUsableDisplayReportsTheErrorAndExitsWithStatusOne) {
  RefusingDisplay refusing;
  ASSERT_TRUE(refusing.ready());
  struct Case {
    const char* name;
    std::optional<std::string> platform;
    std::optional<std::string> display;
  };
  const Case cases[] = {
      {"no display", "xcb", std::nullopt},
      {"unknown platform plugin", "no-such-platform", std::nullopt},
      {"display that refuses the connection", "xcb", refusing.display()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppProcess app({{"HOME", home_.string()},
                    {"QT_QPA_PLATFORM", c.platform},
                    {"DISPLAY", c.display},
                    {"WAYLAND_DISPLAY", std::nullopt}});
    ASSERT_TRUE(app.started());
    int status = app.wait();
    std::string err = app.error_output();
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status) << ": " << err;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(err.starts_with("Error: ")) << err;
    EXPECT_TRUE(err.ends_with("\n")) << err;
  }
}
