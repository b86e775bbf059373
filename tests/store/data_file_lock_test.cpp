#include "files/data_file_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "in_child.h"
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
  // Made so that it is locked before any connection opens it, and written by none of this.
  EXPECT_EQ(fs::file_size(db_), 0u) << "taking the lock wrote to the database";
  EXPECT_EQ(fs::file_size(lock_file_path(db_)), 0u);
}

// Whatever path reaches the file a running copy holds, and whatever became of the file beside
// it, a second process is refused with the path it was given, and gets the file once the first
// has been killed.
TEST_F(DataFileLockTest, AnotherProcessIsRefusedByEveryPathThatReachesTheFile) {
  const fs::path data = dir_ / "data";
  fs::create_directory(data);
  const std::string db = (data / "quorvanta.db").string();
  { std::ofstream(db) << ""; }
  for (const char* folder : {"linked", "hard", "sub"}) fs::create_directory(dir_ / folder);
  fs::create_symlink(db, dir_ / "linked" / "quorvanta.db");
  fs::create_hard_link(db, dir_ / "hard" / "quorvanta.db");
  fs::create_directory_symlink(data, dir_ / "data-link");
  const struct {
    const char* name;
    std::string path;
    std::function<void()> before = [] {};
  } cases[] = {
      {"symbolic link to the file", (dir_ / "linked" / "quorvanta.db").string()},
      {"hard link", (dir_ / "hard" / "quorvanta.db").string()},
      {"path through ..", (dir_ / "sub" / ".." / "data" / "quorvanta.db").string()},
      {"linked data folder", (dir_ / "data-link" / "quorvanta.db").string()},
      {"lock file deleted", db, [&] { fs::remove(lock_file_path(db)); }},
      {"lock file replaced", db,
       [&] {
         fs::remove(lock_file_path(db));
         std::ofstream(lock_file_path(db)) << "";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Holder holder(db);
    ASSERT_TRUE(holder.locked());
    c.before();
    const auto second = [&] {
      return text_from_child([&]() -> std::optional<std::string> {
        auto lock = lock_data_file(c.path);
        return lock ? "locked" : lock.error();
      });
    };
    EXPECT_EQ(second(), "Another copy of Quorvanta is using " + c.path);
    holder.kill_hard();
    EXPECT_EQ(second(), "locked");
  }
  EXPECT_EQ(fs::file_size(db), 0u);
}

// The lock names the file it holds as the system does, which is the name every later
// operation uses; a path that is no regular file keeps its name for the load to refuse.
TEST_F(DataFileLockTest, NamesTheFileItHoldsWithLinksResolved) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data / "sub");
  fs::create_directory_symlink(data, dir_ / "data-link");
  fs::create_symlink(data / "real.db", dir_ / "link.db");
  fs::create_directory(dir_ / "folder.db");
  const struct {
    std::string path;
    std::string file;
  } cases[] = {
      {(dir_ / "data-link" / "sub" / ".." / "quorvanta.db").string(),
       (data / "quorvanta.db").string()},
      // A link that leads to no file yet: the file is made where it leads.
      {(dir_ / "link.db").string(), (data / "real.db").string()},
      {(dir_ / "folder.db").string(), (dir_ / "folder.db").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto lock = lock_data_file(c.path);
    ASSERT_TRUE(lock) << lock.error();
    EXPECT_EQ(lock->database_file(), c.file);
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.db"));
  EXPECT_EQ(fs::file_size(data / "real.db"), 0u);
}

// A file put in the database's place under its name is held from before it has the name, and
// the file it replaced is let go.
TEST_F(DataFileLockTest, FollowsTheFilePutInTheDatabasesPlace) {
  auto lock = lock_data_file(db_);
  ASSERT_TRUE(lock) << lock.error();
  // Names with lock files of their own, so that only the lock on the file itself can refuse.
  fs::create_directory(dir_ / "linked");
  const fs::path link = dir_ / "linked" / "quorvanta.db";
  fs::create_symlink(db_, link);
  fs::create_hard_link(db_, dir_ / "old.db");
  const fs::path next = dir_ / "next.db";
  { std::ofstream(next) << ""; }
  auto taken = lock_file(next);
  ASSERT_TRUE(taken) << taken.error();
  fs::rename(next, db_);
  lock->follow(std::move(*taken));
  const auto second = [&](const fs::path& path) {
    return text_from_child([&]() -> std::optional<std::string> {
      auto l = lock_data_file(path.string());
      return l ? "locked" : l.error();
    });
  };
  EXPECT_EQ(second(link), "Another copy of Quorvanta is using " + link.string());
  EXPECT_EQ(second(dir_ / "old.db"), "locked");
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
  // Opening a FIFO waits for a writer; a lock taken on one would hold nothing.
  ASSERT_EQ(mkfifo((dir_ / "lock-is-fifo.db.lock").c_str(), 0600), 0);
  const struct {
    std::string db;
    std::string error;
  } cases[] = {
      {(file / "quorvanta.db").string(),
       "Cannot lock " + (file / "quorvanta.db.lock").string() + ": Not a directory"},
      {(dir_ / "lock-is-folder.db").string(),
       "Cannot lock " + (dir_ / "lock-is-folder.db.lock").string() + ": Is a directory"},
      {(dir_ / "lock-is-link.db").string(), "Cannot lock " +
                                                (dir_ / "lock-is-link.db.lock").string() +
                                                ": Too many levels of symbolic links"},
      {(dir_ / "lock-is-fifo.db").string(),
       "Cannot lock " + (dir_ / "lock-is-fifo.db.lock").string() + ": not a regular file"},
  };
  for (const auto& c : cases) {
    auto lock = lock_data_file(c.db);
    ASSERT_FALSE(lock) << c.db;
    EXPECT_EQ(lock.error(), c.error);
  }
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

}  // namespace
