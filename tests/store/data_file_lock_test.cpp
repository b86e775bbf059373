#include "files/data_file_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class DataFileLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  std::string refused() const { return "Another copy of Quorvanta is using " + db_; }

  TempFolder folder_{"qv-lock"};
  fs::path dir_ = folder_.path();
  std::string db_ = (dir_ / "quorvanta.db").string();
};

// A child that holds the lock until it is killed.
class Holder {
 public:
  explicit Holder(const std::string& db) {
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      alarm(30);  // never outlives a parent that failed to kill it
      auto lock = lock_data_file(db);
      const char got = lock ? 'y' : 'n';
      if (write(fds[1], &got, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(fds[1]);
    char got = 0;
    locked_ = read(fds[0], &got, 1) == 1 && got == 'y';
    close(fds[0]);
  }
  ~Holder() { kill_hard(); }
  bool locked() const { return locked_; }
  void kill_hard() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

TEST_F(DataFileLockTest, AnotherProcessIsRefusedUntilTheHolderIsKilled) {
  Holder holder(db_);
  ASSERT_TRUE(holder.locked());
  auto second = lock_data_file(db_);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), refused());

  holder.kill_hard();
  // The lock file a kill leaves behind stops nothing.
  ASSERT_TRUE(fs::exists(lock_file_path(db_)));
  auto after = lock_data_file(db_);
  ASSERT_TRUE(after) << after.error();
  EXPECT_FALSE(fs::exists(db_)) << "taking the lock touched the database";
  EXPECT_EQ(fs::file_size(lock_file_path(db_)), 0u);
}

TEST_F(DataFileLockTest, IsHeldWhileTheLockLivesAndTheFileHoldsNothing) {
  // Left by an earlier run, with bytes some other program wrote into it.
  { std::ofstream(lock_file_path(db_)) << "stale"; }
  std::optional<Result<DataFileLock>> first(lock_data_file(db_));
  ASSERT_TRUE(*first) << first->error();
  auto second = lock_data_file(db_);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), refused());
  first.reset();
  EXPECT_TRUE(lock_data_file(db_));
  EXPECT_EQ(fs::file_size(lock_file_path(db_)), 5u) << "the lock wrote into its file";

  fs::remove(lock_file_path(db_));
  ASSERT_TRUE(lock_data_file(db_));
  EXPECT_EQ(fs::file_size(lock_file_path(db_)), 0u);
  EXPECT_EQ(fs::status(lock_file_path(db_)).permissions() & fs::perms::all, fs::perms(0600));
}

TEST_F(DataFileLockTest, AFailureToLockNamesTheLockFile) {
  const fs::path file = dir_ / "file";
  { std::ofstream(file) << "x"; }
  fs::create_directory(dir_ / "lock-is-folder.db.lock");
  fs::create_symlink(dir_ / "elsewhere", dir_ / "lock-is-link.db.lock");
  const struct {
    std::string db;
    std::string error;
  } cases[] = {
      {(file / "quorvanta.db").string(),
       "Cannot lock " + (file / "quorvanta.db.lock").string() + ": Not a directory"},
      {(dir_ / "lock-is-folder.db").string(),
       "Cannot lock " + (dir_ / "lock-is-folder.db.lock").string() + ": Is a directory"},
      {(dir_ / "lock-is-link.db").string(),
       "Cannot lock " + (dir_ / "lock-is-link.db.lock").string() +
           ": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    auto lock = lock_data_file(c.db);
    ASSERT_FALSE(lock) << c.db;
    EXPECT_EQ(lock.error(), c.error);
  }
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

}  // namespace
