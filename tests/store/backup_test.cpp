#include "database/backup.h"
#include "database/clock.h"
#include "database/restore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "files/part_file.h"
#include "models/initial_data.h"
#include "store/backup_fixture.h"
#include "store/busy_waits.h"

namespace fs = std::filesystem;

namespace {

TEST_F(BackupTest, ABackupIsACheckedCopyRecordedInTheHistory) {
  auto made = create_backup(path_);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(made->unrecorded, std::nullopt);
  const fs::path file = made->path;
  EXPECT_EQ(file.parent_path(), backups());
  EXPECT_TRUE(file.filename().string().starts_with("quorvanta-v10-"));
  EXPECT_EQ(integrity_of(made->path), "ok");
  EXPECT_EQ(restaurant_of(made->path), "Live");
  EXPECT_EQ(folder_contents(backups()).size(), 1u);  // no partial file left beside it
  EXPECT_EQ(value<std::string>("SELECT action || '|' || path || '|' || schema_version FROM "
                               "backup_history"),
            "backup|" + made->path + "|10");
}

// Another connection writes the live file at the first statement run once the safety copy has
// appeared, while that copy is still being put in place. SQLite runs no callback of its own
// between the copy's bytes and the lock's release, so a statement's start is where it can be
// seen.
struct WriteDuringSafetyCopy {
  fs::path backups;
  std::string live;
  bool tried = false;
  int rc = -1;
};
WriteDuringSafetyCopy* watched = nullptr;  // SQLite's extension hook carries no context

bool holds_safety_copy(const fs::path& folder) {
  return std::ranges::any_of(names_in(folder),
                             [](const std::string& n) { return n.starts_with("pre-restore-"); });
}

int write_once_safety_copy_exists(unsigned, void*, void*, void*) {
  WriteDuringSafetyCopy* w = watched;
  if (w == nullptr || w->tried || !holds_safety_copy(w->backups)) return 0;
  w->tried = true;
  sqlite3* writer = nullptr;
  if (sqlite3_open_v2(w->live.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    w->rc = sqlite3_exec(writer, "UPDATE restaurant SET name = 'Written meanwhile' WHERE id = 1",
                         nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  return 0;
}

int watch_statements(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, write_once_safety_copy_exists, nullptr);
  return SQLITE_OK;
}

// No writer changes the live file while its safety copy is taken, so that the copy is the file
// as it was; the writer waits, here without a busy timeout, and is told the file is busy.
TEST_F(BackupTest, NoOneWritesTheLiveFileWhileItsSafetyCopyIsTaken) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  WriteDuringSafetyCopy watch{backups(), path_};
  watched = &watch;
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(watch_statements));
  auto r = restore_backup(path_, chosen);
  sqlite3_reset_auto_extension();
  watched = nullptr;
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(watch.tried) << "no statement ran while the safety copy existed";
  EXPECT_EQ(watch.rc, SQLITE_BUSY) << sqlite3_errstr(watch.rc);
  const auto folder = folder_contents(backups());
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(restaurant_of((backups() / folder.begin()->first).string()), "Live");
  EXPECT_EQ(restaurant_of(path_), "Chosen");
}

// Sales paid while another program reads the live file: in WAL mode a reader that holds its
// snapshot keeps the last sales in the log, which a checkpoint cannot write back. The safety
// copy holds every sale whatever the mode, and no log of the old file is left to be played
// into the new one.
TEST_F(BackupTest, TheSafetyCopyHoldsEverySaleWhateverTheModeAndWhoeverReads) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  const struct {
    const char* name;
    const char* journal_mode;
    bool reading;
  } cases[] = {
      {"WAL, another program reading", "WAL", true},
      {"WAL, no one else", "WAL", false},
      {"rollback journal, another program reading", "DELETE", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string live = other(fmt::format("live-{}.db", ++n));
    make_database(live, "Live");
    run_sql(live, fmt::format("PRAGMA journal_mode = {}", c.journal_mode));
    const auto sell = [&](int count) {
      for (int i = 0; i < count; ++i) run_sql(live, "INSERT INTO sales (total_cents) VALUES (500)");
    };
    // A rollback journal lets no one commit while another reads: there the reader comes last.
    const bool wal = std::string_view(c.journal_mode) == "WAL";
    sell(wal ? 15 : 17);
    auto reader = db::connect(live);
    ASSERT_TRUE(reader);
    if (c.reading) {
      ASSERT_TRUE(db::execute(*reader, "BEGIN"));
      ASSERT_TRUE(db::query_value<int64_t>(*reader, "SELECT COUNT(*) FROM sales"));
    }
    if (wal) sell(2);

    auto r = restore_backup(live, chosen);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(restaurant_of(live), "Chosen");
    const fs::path folder = dir_ / fmt::format("live-{}-backups", n);
    const auto copies = names_in(folder);
    ASSERT_EQ(copies.size(), 1u);
    auto copy = db::connect_read_only((folder / copies.front()).string());
    ASSERT_TRUE(copy);
    const auto sales = db::query_value<int64_t>(*copy, "SELECT COUNT(*) FROM sales");
    EXPECT_EQ(sales.value_or(-1), 17);
    EXPECT_EQ(restaurant_of((folder / copies.front()).string()), "Live");
    for (const char* log : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(live + log)) << log;
    EXPECT_EQ(integrity_of(live), "ok");
  }
}

// Another program in the middle of a write: its commit could land after the safety copy, so
// the restore is refused, saying why, and changes nothing; the write then commits.
TEST_F(BackupTest, AWriterInTheLiveFileRefusesTheRestoreAndChangesNothing) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  for (const char* journal_mode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(journal_mode);
    exec(fmt::format("PRAGMA journal_mode = {}", journal_mode));
    auto writer = db::connect(path_);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(db::execute(*writer, "BEGIN IMMEDIATE"));
    ASSERT_TRUE(db::execute(*writer, "INSERT INTO sales (total_cents) VALUES (700)"));
    const Snapshot before = snapshot();
    {
      const BusyWaits at_once(false);
      auto r = restore_backup(path_, chosen);
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(),
                "The database could not be copied before the restore because another program "
                "is writing to it; nothing was changed");
    }
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(temp_files(), std::vector<std::string>{});
    ASSERT_TRUE(db::execute(*writer, "COMMIT"));
    ASSERT_TRUE(writer->close());
    EXPECT_EQ(restaurant_of(path_), "Live");
    EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales WHERE total_cents = 700"),
              std::string_view(journal_mode) == "WAL" ? 2 : 1);
  }
}

// A backup whose file is whole but whose history row another program's lock keeps out: the
// file stands, and the result says it was not recorded, with the reason.
TEST_F(BackupTest, ABackupTheHistoryCannotTakeStandsAndSaysItWasNotRecorded) {
  auto writer = db::connect(path_);
  ASSERT_TRUE(writer);
  ASSERT_TRUE(db::execute(*writer, "BEGIN IMMEDIATE"));
  Result<BackupFile> made;
  {
    const BusyWaits at_once(false);
    made = create_backup(path_);
  }
  ASSERT_TRUE(db::execute(*writer, "ROLLBACK"));
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(made->unrecorded, "error returned from database: (code: 5) database is locked");
  EXPECT_EQ(fs::path(made->path).parent_path(), backups());
  EXPECT_EQ(restaurant_of(made->path), "Live");
  EXPECT_EQ(integrity_of(made->path), "ok");
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM backup_history"), 0);
}

// Copies already named for the seconds around now, as an earlier run in the same second or
// a clock set back leaves them: every new copy takes a name of its own and replaces none.
TEST_F(BackupTest, BackupsAndSafetyCopiesNeverReplaceAnEarlierCopy) {
  const uint64_t now = *unix_now_secs();
  std::map<std::string, std::string> earlier;
  fs::create_directory(backups());
  for (uint64_t s = now - 1; s <= now + 3; ++s)
    for (const auto& name :
         {fmt::format("quorvanta-v10-{}.db", s), fmt::format("pre-restore-{}.db", s),
          fmt::format("pre-restore-{}-2.db", s)}) {
      std::ofstream(backups() / name) << "earlier " << name;
      earlier[name] = "earlier " + name;
    }
  const std::string one = other("one.db"), two = other("two.db");
  make_database(one, "One");
  make_database(two, "Two");

  auto first = create_backup(path_);
  auto second = create_backup(path_);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path, second->path);
  EXPECT_EQ(texts("SELECT path FROM backup_history ORDER BY id"),
            (std::vector{first->path, second->path}));
  ASSERT_TRUE(restore_backup(path_, one));
  ASSERT_TRUE(restore_backup(path_, two));

  std::multiset<std::string> made;
  for (const auto& [name, bytes] : folder_contents(backups())) {
    if (earlier.contains(name)) {
      EXPECT_EQ(bytes, earlier[name]) << name << " was replaced";
      continue;
    }
    const std::string kind = name.starts_with("pre-restore-") ? "safety copy" : "backup";
    made.insert(kind + " of " + restaurant_of((backups() / name).string()));
  }
  EXPECT_EQ(made, (std::multiset<std::string>{"backup of Live", "backup of Live",
                                              "safety copy of Live", "safety copy of One"}));
  EXPECT_EQ(restaurant_of(path_), "Two");
}

TEST_F(BackupTest, RefusedRestoresLeaveEverythingAsItWas) {
  ASSERT_TRUE(create_backup(path_));  // the folder and the history both hold something
  const std::string good = other_database("good.db", "Good");

  fs::create_directory(dir_ / "folder.db");
  fs::create_symlink(path_, dir_ / "link.db");
  fs::create_directory(dir_ / "sub");
  { std::ofstream(dir_ / "notes.db") << "not a database, only some text that is long enough\n"; }
  // A real database with its second page overwritten.
  const std::string broken = other_database("broken.db", "Broken");
  {
    std::fstream f(broken, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);
    f << std::string(4096, '\x5a');
  }
  const std::string no_sales = other_database("no-sales.db", "NoSales");
  run_sql(no_sales, "PRAGMA foreign_keys = OFF; DROP TABLE sales");
  const std::string newer = other_database("newer.db", "Newer");
  run_sql(newer, "INSERT INTO schema_migrations (version, name) VALUES (11, 'later')");
  // Passes every check, but the program cannot load it.
  const std::string other_columns = other("other-columns.db");
  run_sql(other_columns,
          "CREATE TABLE users (id INTEGER); CREATE TABLE menu_items (id INTEGER); CREATE TABLE "
          "sales (id INTEGER); CREATE TABLE schema_migrations (version INTEGER)");

  const std::string choose = "Choose an existing Quorvanta backup file";
  const std::string live = "The restore file cannot be the live database";
  const struct {
    std::string typed;
    std::string error_start;
  } cases[] = {
      {"", choose},
      {"   ", choose},
      {(dir_ / "folder.db").string(), choose},
      {other("missing.db"), choose},
      {(dir_ / "link.db").string(), live},
      {(dir_ / "." / "quorvanta.db").string(), live},
      {(dir_ / "sub" / ".." / "quorvanta.db").string(), live},
      {"  " + path_ + " ", live},
      {other("notes.db"), "error returned from database: (code: 26)"},
      {broken,
       "Backup integrity check failed: *** in database main ***\nPage 2: btreeInitPage() returns "
       "error code 11"},
      {no_sales, "The selected database is not a compatible Quorvanta backup"},
      {newer, "Backup schema v11 is newer than this app supports (v10)"},
      {other_columns, "error returned from database: (code: 1) no such column: total_cents"},
  };
  const Snapshot before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto r = restore_backup(path_, c.typed);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with(c.error_start)) << r.error();
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(fs::exists(path_ + "-journal"));
  }
  EXPECT_EQ(restaurant_of(path_), "Live");
}

TEST_F(BackupTest, ARestoreKeepsTheOldFileAsItWasAndLoadsTheChosenOne) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  const auto old_contents = contents_of(path_);
  auto r = restore_backup(path_, "  " + chosen + "  ");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->restaurant_name, "Chosen");
  EXPECT_EQ(restaurant_of(path_), "Chosen");
  const auto folder = folder_contents(backups());
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_TRUE(folder.begin()->first.starts_with("pre-restore-")) << folder.begin()->first;
  EXPECT_TRUE(folder.begin()->first.ends_with(".db"));
  EXPECT_EQ(contents_of((backups() / folder.begin()->first).string()), old_contents);
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM backup_history"), 0);
  EXPECT_FALSE(fs::exists(path_ + ".part"));
}

TEST_F(BackupTest, OlderBackupsAreMigratedByTheLoad) {
  const std::string unversioned = other_database("unversioned.db", "Zero");
  run_sql(unversioned, "DELETE FROM schema_migrations");
  const std::string nine = other_database("nine.db", "Nine");
  run_sql(nine, "DELETE FROM schema_migrations WHERE version = 10");
  // Version 10 as the release before the history indexes wrote it.
  const std::string before_indexes = other_database("before-indexes.db", "Ten");
  const std::string indexes_sql =
      "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
      "AND sql IS NOT NULL ORDER BY name)";
  const auto all_indexes = value<std::string>(indexes_sql);
  {
    auto c = db::connect(before_indexes);
    ASSERT_TRUE(c);
    for (const auto& name : sql_dump::texts(
             *c,
             "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND name "
             "NOT IN ('one_active_order_per_table', 'one_open_shift_per_cashier')"))
      ASSERT_TRUE(db::execute(*c, "DROP INDEX " + name));
  }
  for (const auto& [file, name] : {std::pair{unversioned, "Zero"}, std::pair{nine, "Nine"},
                                   std::pair{before_indexes, "Ten"}}) {
    SCOPED_TRACE(name);
    auto r = restore_backup(path_, file);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->schema_version, 10);
    EXPECT_EQ(r->restaurant_name, name);
    EXPECT_EQ(value<int64_t>("SELECT MAX(version) FROM schema_migrations"), 10);
    EXPECT_EQ(value<std::string>(indexes_sql), all_indexes);
  }
}

TEST_F(BackupTest, ABackupTakenWhileAnotherConnectionWritesIsWholeAndRestores) {
  exec("CREATE TABLE churn (n INTEGER, filler TEXT)");
  std::atomic<bool> stop = false;
  std::atomic<int> written = 0;
  std::thread writer([&] {
    auto c = db::connect(path_);
    if (!c) return;
    while (!stop) {
      if (db::execute(*c, "INSERT INTO churn VALUES (?, hex(randomblob(2000)))",
                      {int64_t{written}}))
        ++written;
      // A real writer pauses between writes; one that never does can starve the backup's own
      // small write past the busy timeout, which is not what this test is about.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  while (written < 50) std::this_thread::yield();
  auto made = create_backup(path_);
  while (written < 100) std::this_thread::yield();
  stop = true;
  writer.join();
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(integrity_of(made->path), "ok");
  const std::string copy = other("copy.db");
  fs::copy_file(made->path, copy);
  auto restored = restore_backup(path_, copy);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_GE(value<int64_t>("SELECT COUNT(*) FROM churn"), 50);
  EXPECT_EQ(integrity_of(path_), "ok");
}

// A writer holds the database for a moment when the backup starts: the backup waits for it
// instead of failing, and holds what it committed.
TEST_F(BackupTest, ABackupWaitsForAWriterHoldingTheDatabaseAndHoldsItsCommit) {
  auto writer = db::connect(path_);
  ASSERT_TRUE(writer) << writer.error();
  ASSERT_TRUE(db::execute(*writer, "BEGIN EXCLUSIVE"));
  ASSERT_TRUE(db::execute(*writer, "UPDATE restaurant SET name = 'Committed' WHERE id = 1"));
  BusyWaits waits;
  std::atomic<bool> done = false;
  std::thread commit([&] {
    waits.wait_for_a_waiter([&] { return done.load(); });
    (void)db::execute(*writer, "COMMIT");
  });
  auto made = create_backup(path_);
  done = true;
  commit.join();
  ASSERT_TRUE(made) << made.error();
  EXPECT_GT(waits.sleeps(), 0);
  EXPECT_EQ(restaurant_of(made->path), "Committed");
  EXPECT_EQ(integrity_of(made->path), "ok");
}

std::chrono::microseconds time_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// Runs `step` again and again in a child, which is killed after `delay`.
void kill_after(std::chrono::microseconds delay, const std::function<void()>& step) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(30);  // never outlives a parent that failed to kill it
    for (;;) step();
  }
  usleep(static_cast<useconds_t>(delay.count()));
  ::kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

// Kill moments spread over one and a half runs of the operation, however fast this machine is.
// Once the first twenty are spent the moments stretch, up to three times, until `enough` holds,
// so that a loaded machine that ran every child slower than measured still reaches the cases.
void for_kill_moments(std::chrono::microseconds one_run, const std::function<bool()>& enough,
                      const std::function<void(std::chrono::microseconds)>& at) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int64_t> delay_us(0, one_run.count() * 3 / 2);
  for (int i = 0; i < 60; ++i) {
    if (i >= 20 && enough()) return;
    at(std::chrono::microseconds(delay_us(random) * (1 + i / 20)));
  }
}

// As after a real crash, whose next run starts in a later second, so that the names it writes
// are not the killed run's: the killed run's temp files in the folder take the names of the
// second before theirs, without waiting for the clock.
void date_back_left_parts(const fs::path& folder) {
  const std::regex seconds(R"(-(\d{9,}))");
  for (const auto& name : names_in(folder)) {
    std::smatch m;
    if (name.find(".part") == std::string::npos || !std::regex_search(name, m, seconds)) continue;
    const std::string earlier =
        fmt::format("{}-{}{}", m.prefix().str(), std::stoull(m[1]) - 1, m.suffix().str());
    fs::rename(folder / name, folder / earlier);
  }
}

// A child restores one of two files over the live one, again and again, and is killed at a
// random moment; the live file is then always one whole database, and the next restore
// leaves nothing of the killed one's temp files.
TEST_F(BackupTest, AKilledRestoreLeavesEitherTheOldOrTheNewDatabaseAndTheNextItsTempFiles) {
  const std::string a = other("a.db"), b = other("b.db");
  make_database(a, "Alpha");
  make_database(b, "Beta");
  add_bulk(b, 400);
  const auto two_restores = time_of([&] {
    EXPECT_TRUE(restore_backup(path_, a));
    EXPECT_TRUE(restore_backup(path_, b));
  });
  int restored_seen = 0, temp_left = 0;
  for_kill_moments(
      two_restores / 2, [&] { return restored_seen > 0 && temp_left > 0; },
      [&](auto delay) {
        SCOPED_TRACE(delay.count());
        kill_after(delay,
                   [&, i = 0]() mutable { (void)restore_backup(path_, i++ % 2 == 0 ? a : b); });
        EXPECT_EQ(integrity_of(path_), "ok");
        const std::string name = restaurant_of(path_);
        EXPECT_TRUE(name == "Alpha" || name == "Beta") << name;
        if (name == "Alpha") ++restored_seen;
        auto c = db::connect(path_);
        ASSERT_TRUE(c);
        const auto has_bulk = db::query_value<bool>(
            *c, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'bulk')");
        ASSERT_TRUE(has_bulk);
        EXPECT_EQ(*has_bulk, name == "Beta");
        if (*has_bulk) {
          EXPECT_EQ(db::query_value<int64_t>(*c, "SELECT COUNT(*) FROM bulk"), 400);
        }
        ASSERT_TRUE(c->close());
        if (!temp_files().empty()) {
          ++temp_left;
          date_back_left_parts(backups());
        }
        // Beta again, which the next child's first restore replaces.
        auto next = restore_backup(path_, b);
        ASSERT_TRUE(next) << next.error();
        EXPECT_EQ(temp_files(), std::vector<std::string>{});
      });
  EXPECT_GT(restored_seen, 0);  // the kills did not all fall before the first rename
  EXPECT_GT(temp_left, 0);      // nor all where no temp file is there
}

TEST_F(BackupTest, AKilledBackupLeavesNoTempFileOnceTheNextHasRun) {
  add_bulk(path_, 400);
  const auto one_backup = time_of([&] { EXPECT_TRUE(create_backup(path_)); });
  int temp_left = 0;
  for_kill_moments(
      one_backup, [&] { return temp_left > 0; },
      [&](auto delay) {
        SCOPED_TRACE(delay.count());
        kill_after(delay, [&] { (void)create_backup(path_); });
        EXPECT_EQ(integrity_of(path_), "ok");
        if (!temp_files().empty()) {
          ++temp_left;
          date_back_left_parts(backups());
        }
        auto next = create_backup(path_);
        ASSERT_TRUE(next) << next.error();
        EXPECT_EQ(integrity_of(next->path), "ok");
        EXPECT_EQ(temp_files(), std::vector<std::string>{});
      });
  EXPECT_GT(temp_left, 0);
}

TEST(UnixNowSecs, ReadsTheSystemClock) {
  const auto now = unix_now_secs();
  ASSERT_TRUE(now);
  EXPECT_GT(*now, 1'700'000'000u);
}

TEST(IoErrorText, GivesTheSystemsText) {
  EXPECT_TRUE(io_error_text({}));
  EXPECT_EQ(error_of(io_error_text(std::make_error_code(std::errc::no_such_file_or_directory))),
            "No such file or directory");
}

// A damaged page in the live file would be copied as it is: the backup is refused instead of
// written and recorded.
TEST_F(BackupTest, ADamagedLiveFileGivesNoBackupAndNoHistoryRow) {
  {
    std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);
    f << std::string(4096, '\x5a');
  }
  const auto made = create_backup(path_);
  ASSERT_FALSE(made) << made->path;
  EXPECT_EQ(made.error(),
            "Backup integrity check failed: *** in database main ***\n"
            "Page 2: btreeInitPage() returns error code 11");
  // Neither a backup nor the refused copy's part file stays behind.
  for (const auto& [name, bytes] : folder_contents(backups())) ADD_FAILURE() << name << " was left";
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM backup_history"), 0);
}

}  // namespace
