// What backups and restores do with files: the modes they give, the log of a chosen file,
// a chosen file on media that cannot be written, a failure once the new file is in place, and
// a full disk.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "database/backup.h"
#include "database/checkout.h"
#include "database/database_copy.h"
#include "database/initial_load.h"
#include "database/restore.h"
#include "database/setup_and_sign_in.h"
#include "files/data_file_lock.h"
#include "in_child.h"
#include "killed_run.h"
#include "models/initial_data.h"
#include "models/user.h"
#include "store/backup_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out.empty() ? "none" : out;
}

TEST_F(BackupTest, AFreshDatabaseItsBackupsAndSafetyCopiesAreTheOwnersAlone) {
  EXPECT_EQ(mode_of(path_), 0600);
  auto made = create_backup(path_);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(mode_of(made->path), 0600);
  EXPECT_EQ(mode_of(backups()), 0700);

  const std::string chosen = other_database("chosen.db", "Chosen");
  ASSERT_TRUE(restore_backup(path_, chosen));
  for (const auto& name : names_in(backups())) {
    SCOPED_TRACE(name);
    EXPECT_EQ(mode_of(backups() / name), 0600);
  }
  EXPECT_EQ(names_in(backups()).size(), 2u);  // the backup and the safety copy
}

// The installed file keeps the live file's mode, whatever the chosen file's and whatever the
// process's file-creation mask, with the owner's right to write added: the program must write
// it. File modes bind only a user who is not root: the restores run as one.
TEST_F(BackupTest, ARestoredFileHasTheLiveFilesModeAndCanBeWritten) {
  const fs::path own = dir_ / "own";
  fs::create_directory(own);
  // The user's own folder, which that user must reach through ours.
  fs::permissions(dir_, fs::perms(0755));
  const bool as_root = geteuid() == 0;
  const struct {
    int live_mode;
    int chosen_mode;
    mode_t mask;
    int installed_mode;
  } cases[] = {
      {0600, 0444, 022, 0600}, {0600, 0666, 022, 0600},  {0640, 0444, 022, 0640},
      {0440, 0444, 022, 0640}, {0660, 0666, 0277, 0660},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        fmt::format("live {:o}, chosen {:o}, mask {:o}", c.live_mode, c.chosen_mode, c.mask));
    const std::string live = (own / "quorvanta.db").string();
    const std::string chosen = (own / "chosen.db").string();
    fs::remove_all(own / "quorvanta-backups");
    fs::remove(live);
    fs::remove(chosen);
    make_database(live, "Live");
    make_database(chosen, "Chosen");
    ASSERT_EQ(chmod(live.c_str(), mode_t(c.live_mode)), 0);
    ASSERT_EQ(chmod(chosen.c_str(), mode_t(c.chosen_mode)), 0);
    if (as_root) {
      for (const auto& p : {own.string(), live, chosen})
        ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
    }
    const auto text = text_as_unprivileged([&] {
      umask(c.mask);
      auto restored = restore_backup(live, chosen);
      if (!restored) return "refused: " + restored.error();
      auto conn = db::connect(live);
      if (!conn) return "no connection: " + conn.error();
      auto sale = db::execute(*conn, "INSERT INTO sales (total_cents) VALUES (100)");
      return fmt::format("{}; {}", restored->restaurant_name.value_or("(none)"),
                         sale ? "written" : sale.error());
    });
    if (!text) GTEST_SKIP() << "root cannot become another user here";
    EXPECT_EQ(*text, "Chosen; written");
    EXPECT_EQ(mode_of(live), c.installed_mode);
    EXPECT_EQ(restaurant_of(live), "Chosen");
  }
}

// The load after the rename made to fail: the old database comes back, and the text says so.
TEST_F(BackupTest, AFailureOnceTheNewFileIsInPlacePutsTheOldOneBack) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  const auto old_contents = contents_of(path_);
  const struct {
    const char* name;
    bool lose_safety_copy;
    std::string error_start;
    std::string restaurant;
  } cases[] = {
      {"put back", false, "forced; the database from before the restore was put back", "Live"},
      {"safety copy gone", true,
       "forced; the database from before the restore could not be put back (No such file or "
       "directory); it is kept as ",
       "Chosen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto load = [&](const std::string& live) -> Result<InitialData> {
      // A load that got part of the way: it migrated the new file before it failed.
      EXPECT_EQ(restaurant_of(live), "Chosen");
      EXPECT_TRUE(load_initial(live));
      if (c.lose_safety_copy) fs::remove_all(backups());
      return fail("forced");
    };
    auto r = restore_backup(path_, chosen, load);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with(c.error_start)) << r.error();
    EXPECT_EQ(restaurant_of(path_), c.restaurant);
    if (!c.lose_safety_copy) {
      EXPECT_EQ(contents_of(path_), old_contents);
      EXPECT_EQ(mode_of(path_), 0600);
    }
    EXPECT_EQ(temp_files(), std::vector<std::string>{});
    EXPECT_EQ(integrity_of(path_), "ok");
  }
}

// What a crash left of an earlier run goes at the next start and before the next backup or
// restore writes; the copies themselves, and every file the program did not make, stay, also
// under the names its part files had before and under one of its own part files' names.
TEST_F(BackupTest, TheCleanUpAfterACrashRemovesOnlyThePartFilesTheProgramMade) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  fs::create_directory(backups());
  const std::vector<std::string> kept = {"quorvanta.db.part",         "quorvanta.db.2.part",
                                         "quorvanta.db.part-journal", "download.part",
                                         "pre-restore-9.db.part",     "quorvanta-v10-1600000000.db",
                                         "pre-restore-1600000000.db", "pre-restore-x.db.part"};
  const std::pair<const char*, std::function<Status()>> runs[] = {
      {"start-up",
       [&]() -> Status {
         remove_left_parts(path_);
         return {};
       }},
      {"backup", [&] { return create_backup(path_).map([](auto&&) {}); }},
      {"restore", [&] { return restore_backup(path_, chosen).map([](auto&&) {}); }},
  };
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    for (const auto& k : kept)
      for (const auto& folder : {dir_, backups()}) std::ofstream(folder / k) << "kept";
    const std::vector<fs::path> left =
        parts_of_a_killed_run({path_, backups() / "quorvanta-v10-1700000000.db",
                               backups() / "pre-restore-1700000000.db"});
    ASSERT_EQ(left.size(), 6u) << "three part files, each with its journal";
    // A user's copy of a part file under the name of another: not the file made under it.
    const fs::path named_like = fs::path(path_ + ".1.part");
    fs::copy_file(left.front(), named_like);
    auto done = run();
    ASSERT_TRUE(done) << done.error();
    for (const auto& f : left) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(bytes_of(named_like) == std::string(4096, 'x'));
    for (const auto& k : kept)
      for (const auto& folder : {dir_, backups()})
        EXPECT_TRUE(bytes_of(folder / k) == "kept") << folder / k;
    fs::remove(named_like);
  }
}

// A file chosen under a name the program gives its own part files, after its own number, as a
// copy of a part file left by a crash may be: the clean-up before the restore passes it by, and
// its log with it, wherever the file is and whatever path reaches it.
TEST_F(BackupTest, AChosenFileNamedAsTheProgramsOwnPartFileIsReadAndKept) {
  fs::create_directory(backups());
  const struct {
    const char* name;
    fs::path folder;
    const char* target;  // the name the part file would have been made for
    bool through_link;
  } cases[] = {
      {"beside the live file", dir_, "quorvanta.db", false},
      {"in the backups folder", backups(), "pre-restore-1700000000.db", false},
      {"reached through a link", dir_, "quorvanta.db", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string made = other_database("made.db", "Chosen");
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    const fs::path chosen = c.folder / fmt::format("{}.{}.part", c.target, st.st_ino);
    fs::rename(made, chosen);
    run_sql(chosen.string(), "PRAGMA journal_mode = WAL");
    // Its last commit only in its log, which a clean-up of part files takes with the file.
    auto holder = db::connect(chosen.string());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(db::execute(*holder, "PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(db::execute(*holder, "UPDATE restaurant SET name = 'From its log'"));
    const fs::path log = fs::path(chosen) += "-wal";
    const std::string bytes = bytes_of(chosen), log_bytes = bytes_of(log);
    ASSERT_GT(log_bytes.size(), 0u);
    const fs::path link = dir_ / "chosen-link.db";
    if (c.through_link) fs::create_symlink(chosen, link);

    auto r = restore_backup(path_, c.through_link ? link.string() : chosen.string());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->restaurant_name, "From its log");
    EXPECT_TRUE(bytes_of(chosen) == bytes) << "the chosen file changed or went";
    EXPECT_TRUE(bytes_of(log) == log_bytes) << "its log changed or went";
    ASSERT_TRUE(holder->close());
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(chosen) += suffix);
    fs::remove(link);
  }
}

// A restore of a large file killed with kill -9 while its copy is a part file: the next
// clean-up leaves no part file and the live file whole.
TEST_F(BackupTest, ARestoreKilledHardLeavesNoPartFileAfterTheNextCleanUp) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  add_bulk(chosen, 2000);
  const bool seen = killed_once([&] { (void)restore_backup(path_, chosen); },
                                [&] { return !temp_files().empty(); });
  ASSERT_TRUE(seen) << "the restore ended before its part file was seen";
  ASSERT_FALSE(temp_files().empty());
  remove_left_parts(path_);
  EXPECT_EQ(temp_files(), std::vector<std::string>{});
  EXPECT_EQ(integrity_of(path_), "ok");
  EXPECT_EQ(restaurant_of(path_), "Live");
}

// A live database reached through a symbolic link, as a data folder moved elsewhere can be:
// the restored file goes where the link leads and the link stays. With the program's lock, the
// lock holds the restored file, so that no other path lets a second copy in.
TEST_F(BackupTest, ARestoreThroughALinkWritesWhereItLeadsAndKeepsTheLink) {
  const std::string chosen = other_database("chosen.db", "Chosen");
  fs::create_directories(dir_ / "home" / "other");
  const fs::path link = dir_ / "home" / "quorvanta.db";
  const fs::path other_link = dir_ / "home" / "other" / "quorvanta.db";
  fs::create_symlink(path_, link);
  fs::create_symlink(path_, other_link);
  const auto second = [&] {
    return text_from_child([&]() -> std::optional<std::string> {
      auto l = lock_data_file(other_link.string());
      return l ? "locked" : l.error();
    });
  };
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "the program's restore" : "a restore without the lock");
    exec("UPDATE restaurant SET name = 'Live'");
    std::optional<Result<DataFileLock>> lock;
    if (locked) {
      lock = lock_data_file(link.string());
      ASSERT_TRUE(*lock) << (*lock).error();
    }
    auto r = locked ? restore_backup(link.string(), chosen, **lock)
                    : restore_backup(link.string(), chosen);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), path_);
    EXPECT_EQ(restaurant_of(path_), "Chosen");
    EXPECT_EQ(temp_files(), std::vector<std::string>{});
    std::vector<std::string> beside_link = {"other", "quorvanta-backups", "quorvanta.db"};
    if (locked) beside_link.push_back("quorvanta.db.lock");
    EXPECT_EQ(names_in(dir_ / "home"), beside_link);
    EXPECT_EQ(second(),
              locked ? "Another copy of Quorvanta is using " + other_link.string() : "locked");
  }
}

// A copy of a database that another program holds open in WAL mode: its last commits are
// only in the log beside it.
TEST_F(BackupTest, AChosenFileWhoseLastCommitsAreOnlyInItsLogIsRestoredWithThem) {
  const std::string original = other("original.db");
  const std::string chosen = other("chosen.db");
  make_database(original, "Before");
  {
    auto writer = db::connect(original);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(db::execute_batch(*writer,
                                  "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                                  "UPDATE restaurant SET name = 'FromWal'; WITH RECURSIVE "
                                  "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                  "INSERT INTO sales (total_cents) SELECT 100 * i FROM n"));
    fs::copy_file(original, chosen);
    fs::copy_file(original + "-wal", chosen + "-wal");
  }
  const std::string chosen_bytes = bytes_of(chosen), log_bytes = bytes_of(chosen + "-wal");
  ASSERT_GT(log_bytes.size(), 0u);

  auto r = restore_backup(path_, chosen);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->restaurant_name, "FromWal");
  EXPECT_EQ(value<int64_t>("SELECT COUNT(*) FROM sales"), 50);
  // One file that holds it all, in the default journal mode.
  EXPECT_EQ(value<std::string>("PRAGMA journal_mode"), "delete");
  EXPECT_FALSE(fs::exists(path_ + "-wal"));
  // The chosen file and its log are only read.
  EXPECT_TRUE(bytes_of(chosen) == chosen_bytes);
  EXPECT_TRUE(bytes_of(chosen + "-wal") == log_bytes);
}

// Runs `work` in a child with mounts of its own, once `mount_them` has made them there. None
// where no process of this user may mount (user namespaces off).
std::optional<std::string> with_own_mounts(const std::function<bool()>& mount_them,
                                           const std::function<std::string()>& work) {
  return text_from_child([&]() -> std::optional<std::string> {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::nullopt;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << fmt::format("0 {} 1", uid);
    std::ofstream("/proc/self/gid_map") << fmt::format("0 {} 1", gid);
    if (!mount_them()) return std::nullopt;
    return work();
  });
}

// `folder` is a new file system of `bytes`: a disk that really fills up.
std::optional<std::string> on_small_disk(const fs::path& folder, size_t bytes,
                                         const std::function<std::string()>& work) {
  const std::string size = fmt::format("size={}", bytes);
  return with_own_mounts(
      [&] { return mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0; }, work);
}

uint64_t free_blocks(const fs::path& folder) {
  struct statvfs s {};
  return statvfs(folder.c_str(), &s) == 0 ? s.f_bfree : 0;
}

// A backup or restore that finds the disk full says so in the system's words, and leaves
// the live file and the free space as they were.
TEST_F(BackupTest, AFullDiskGivesTheSystemsTextAndLeavesTheSpaceAsItWas) {
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  const std::string large = other("large.db"), small = other("small.db");
  make_database(large, "Large");
  add_bulk(large, 600);  // 3 MB
  make_database(small, "Small");

  const auto text = on_small_disk(disk, 2 << 20, [&] {
    const std::string live = (disk / "quorvanta.db").string();
    const fs::path live_backups = disk / "quorvanta-backups";
    make_database(live, "Live");
    fs::create_directory(live_backups);
    std::string report;
    const auto attempt = [&](const std::string& name, const std::function<std::string()>& op) {
      const std::string before = bytes_of(live);
      const uint64_t free_before = free_blocks(disk);
      const std::string error = op();
      std::vector<std::string> left = names_in(disk);
      for (const auto& n : names_in(live_backups)) left.push_back(n);
      std::erase_if(left, [](const std::string& n) {
        return n == "quorvanta.db" || n == "quorvanta-backups";
      });
      report += fmt::format("{}: {}; left {}; {}; {}\n", name, error, joined(left),
                            bytes_of(live) == before ? "live unchanged" : "live changed",
                            free_blocks(disk) == free_before ? "space as before" : "space lost");
    };
    attempt("restore of a file too large for the disk", [&] {
      auto r = restore_backup(live, large);
      return r ? "restored" : r.error();
    });
    add_bulk(live, 240);  // 1.2 MB of the 2 MB
    attempt("backup too large for the space left", [&] {
      auto r = create_backup(live);
      return r ? "made" : r.error();
    });
    attempt("safety copy too large for the space left", [&] {
      auto r = restore_backup(live, small);
      return r ? "restored" : r.error();
    });
    return report;
  });
  if (!text) GTEST_SKIP() << "no process of this user may mount a file system here";
  EXPECT_EQ(*text,
            "restore of a file too large for the disk: No space left on device; left none; live "
            "unchanged; space as before\n"
            "backup too large for the space left: No space left on device; left none; live "
            "unchanged; space as before\n"
            "safety copy too large for the space left: No space left on device; left none; live "
            "unchanged; space as before\n");
}

// `folder` mounted read-only, as a write-protected stick or a read-only share is.
std::optional<std::string> with_read_only_mount(const fs::path& folder,
                                                const std::function<std::string()>& work) {
  return with_own_mounts(
      [&] {
        return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                   0;
      },
      work);
}

// A database in WAL mode on media that cannot be written: SQLite can make no index for a log
// beside it. Whether the file has no log, its last commits only in its log, or its log and the
// log's index, it is restored with every commit, and the restored file signs in and sells. The
// folder cannot be written for two reasons: a read-only mount, and a folder of another user
// for a process without root's rights.
TEST_F(BackupTest, AWalFileOnMediaThatCannotBeWrittenIsRestoredAndSells) {
  const bool as_root = geteuid() == 0;
  // The other user must reach the folders inside.
  fs::permissions(dir_, fs::perms(0755));
  const fs::path media = dir_ / "media";
  fs::create_directory(media);
  const auto chosen_database = [&](const std::string& name) {
    const std::string path = (media / name).string();
    make_database(path, "Chosen");
    run_sql(path, "UPDATE users SET password_hash = '" + hash_of_secret() +
                      "'; PRAGMA journal_mode = WAL; INSERT INTO sales (total_cents) VALUES (100)");
    return path;
  };
  // Closed by its last connection, which writes the log back and removes it.
  chosen_database("no-log.db");
  {
    const std::string original = chosen_database("original.db");
    auto writer = db::connect(original);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(db::execute_batch(*writer,
                                  "PRAGMA wal_autocheckpoint = 0; UPDATE restaurant SET name = "
                                  "'From its log'; INSERT INTO sales (total_cents) VALUES (200)"));
    for (const char* name : {"log-only.db", "log-and-index.db"}) {
      fs::copy_file(original, media / name);
      fs::copy_file(original + "-wal", (media / name).string() + "-wal");
    }
    fs::copy_file(original + "-shm", media / "log-and-index.db-shm");
  }
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::remove((media / "original.db").string() + suffix);
  for (const auto& name : names_in(media)) fs::permissions(media / name, fs::perms(0644));
  ASSERT_EQ(names_in(media), (std::vector<std::string>{"log-and-index.db", "log-and-index.db-shm",
                                                       "log-and-index.db-wal", "log-only.db",
                                                       "log-only.db-wal", "no-log.db"}));

  // Restored, signed in and sold in the child, on a live file of its own.
  const auto restore_and_sell = [&](const std::string& live, const std::string& chosen) {
    auto restored = restore_backup(live, chosen);
    if (!restored) return "refused: " + restored.error();
    auto user = sign_in(live, "ann", kSecret);
    if (!user) return "no sign-in: " + user.error().text;
    const CheckoutRequest cart{
        .active_order_id = std::nullopt,
        .lines = {{.menu_item_id = 1, .quantity = 1, .unit_price_cents = 450, .modifiers = ""}},
        .totals = {.subtotal_cents = 450, .total_cents = 450},
        .cashier_user_id = user->id,
        .table_number = std::nullopt,
        .service_type = ServiceType::Takeaway,
        .payment_method = PaymentMethod::Cash};
    auto sale = checkout(live, cart);
    auto conn = db::connect_read_only(live);
    auto count = conn ? db::query_value<int64_t>(*conn, "SELECT COUNT(*) FROM sales")
                      : Result<int64_t>(fail(conn.error()));
    return fmt::format("{}; {}; {} sales", restored->restaurant_name.value_or("(none)"),
                       sale ? "sold" : sale.error(),
                       count ? std::to_string(*count) : count.error());
  };
  const struct {
    const char* name;
    // Runs the work in a child to which the media cannot be written, the live folder `own`
    // can; none when that cannot be had here.
    std::function<std::optional<std::string>(const fs::path& own,
                                             const std::function<std::string()>&)>
        in_child;
  } folders[] = {
      {"a read-only mount",
       [&](const fs::path&, const std::function<std::string()>& work) {
         return with_read_only_mount(media, work);
       }},
      {"another user's folder",
       [&](const fs::path& own, const std::function<std::string()>& work) {
         // Root becomes nobody, to whom the live folder is given.
         if (as_root) {
           for (const auto& p : {own, own / "quorvanta.db"})
             if (chown(p.c_str(), kNobody, kNobody) != 0) return std::optional<std::string>();
         } else {
           fs::permissions(media, fs::perms(0555));
         }
         auto text = text_as_unprivileged(work);
         fs::permissions(media, fs::perms(0755));
         return text;
       }},
  };
  const struct {
    const char* file;
    std::string restored;
  } files[] = {
      {"no-log.db", "Chosen; sold; 2 sales"},
      {"log-only.db", "From its log; sold; 3 sales"},
      {"log-and-index.db", "From its log; sold; 3 sales"},
  };
  int run = 0, tried = 0;
  for (const auto& folder : folders) {
    for (const auto& f : files) {
      SCOPED_TRACE(fmt::format("{}, {}", folder.name, f.file));
      const fs::path own = dir_ / fmt::format("live-{}", ++run);
      fs::create_directory(own);
      const std::string live = (own / "quorvanta.db").string();
      make_database(live, "Live");
      const auto before = folder_contents(media);
      const auto text =
          folder.in_child(own, [&] { return restore_and_sell(live, (media / f.file).string()); });
      if (!text) continue;
      ++tried;
      EXPECT_EQ(*text, f.restored);
      EXPECT_TRUE(folder_contents(media) == before) << "the media changed";
    }
  }
  if (tried == 0) GTEST_SKIP() << "neither a read-only mount nor another user is to be had here";
}

}  // namespace
