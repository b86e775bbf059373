#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
  // Password hashes and every sale: no other account may read them.
  EXPECT_EQ(int(fs::status(data_folder()).permissions()), 0700);
  EXPECT_EQ(int(fs::status(db).permissions()), 0600);
}

TEST_F(TempHome, AHomeWhosePathIsNotUtf8HoldsTheDatabaseAtItsOwnBytes) {
  const fs::path home = home_ /
                        "b\xff"
                        "d";
  ASSERT_TRUE(fs::create_directory(home));
  AppProcess app({{"HOME", home.string()}, {"QT_QPA_PLATFORM", "offscreen"}});
  ASSERT_TRUE(app.started());
  const fs::path db = home / "Library/Application Support/Quorvanta/quorvanta.db";
  ASSERT_TRUE(loaded(db, app)) << app.error_output();
  app.stop();
  // Nothing beside it: no folder whose name has the bad byte replaced.
  std::vector<fs::path> entries{fs::directory_iterator(home_), fs::directory_iterator()};
  EXPECT_EQ(entries, std::vector<fs::path>{home});
}

TEST_F(TempHome, AHomeThatDoesNotExistLeavesTheDatabaseInTheCurrentFolder) {
  const fs::path missing = home_ / "nonexistent";
  const fs::path current = home_ / "current";
  ASSERT_TRUE(fs::create_directory(current));
  AppProcess app({{"HOME", missing.string()}, {"QT_QPA_PLATFORM", "offscreen"}}, current.string());
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(loaded(current / "quorvanta.db", app)) << app.error_output();
  app.stop();
  EXPECT_FALSE(fs::exists(missing));
}

// A display that refuses the connection: an X display over TCP on the loopback at a port this
// test holds bound but never listens on, so that Qt gets past its own checks and then fails
// to connect. The port is ours alone, so no real display is ever touched (libxcb finds local
// sockets only under /tmp/.X11-unix, shared by every display of the machine).
class RefusingDisplay {
 public:
  RefusingDisplay() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
      return;
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingDisplay() { close(fd_); }
  // X displays over TCP start at port 6000.
  bool ready() const { return port_ > 6000; }
  std::string display() const { return fmt::format("127.0.0.1:{}", port_ - 6000); }

 private:
  int fd_ = -1;
  int port_ = 0;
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
