#include "database/backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string_view>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/clock.h"
#include "database/initial_load.h"
#include "database/restore_checks.h"
#include "database/schema/register.h"
#include "files/file_id.h"
#include "files/part_file.h"
#include "files/private_files.h"
#include "models/initial_data.h"
#include "util/paths.h"
#include "util/text.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCheckpointSql = "PRAGMA wal_checkpoint(FULL)";
constexpr std::string_view kRollbackJournalSql = "PRAGMA journal_mode=DELETE";
constexpr std::string_view kIntegrityCheckSql = "PRAGMA integrity_check";
constexpr std::string_view kIntegrityOk = "ok";
// A backup's copy is checked for damage the live file passed on to it: every page read and its
// b-tree structure checked, in a time that grows with the file as the copy's own does. Whether
// each index agrees with its table is left to the integrity check of a restore, which reads
// every row again for each of its indexes and would hold the register several times as long
// as the copy.
constexpr std::string_view kBackupCheckSql = "PRAGMA quick_check";
constexpr std::string_view kTableExistsSql =
    "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE)";
constexpr std::string_view kRecordBackupSql =
    "INSERT INTO backup_history (action,path,schema_version) VALUES ('backup',?,?)";
// Set before the first read, it keeps a log's index in the connection's own memory.
constexpr std::string_view kExclusiveLockingSql = "PRAGMA locking_mode=EXCLUSIVE";
constexpr std::array kRequiredTables = {"users", "menu_items", "sales", "schema_migrations"};

// What SQLite keeps beside a database file: its rollback journal, or its log and the log's index.
constexpr std::array kLogSuffixes = {"-journal", "-wal", "-shm"};
// The copies in the backups folder, as the program names them: backups and safety copies,
// with the number a name taken already gets.
constexpr const char* kCopyNamePattern = R"((quorvanta-v\d+-\d+|pre-restore-\d+)(-\d+)?\.db)";
// Names tried for one copy, or one part file, before giving up.
constexpr int kNameTries = 1000;

// "pre-restore-{}.db", then "pre-restore-{}-2.db"...: a copy never takes another's name.
std::string copy_name(std::string_view base, int n) {
  return n > 1 ? fmt::format("{}-{}.db", base, n) : fmt::format("{}.db", base);
}

// The live database where a symbolic link leads, so that a file put in its place goes there
// and the link stays; the path as given when it leads nowhere yet.
fs::path live_file(const std::string& db_path) {
  std::error_code ec;
  fs::path real = fs::canonical(db_path, ec);
  return ec ? fs::path(db_path) : real;
}

// What a killed backup or restore left behind holds disk space until it is gone: the part
// files the program made for the live file and for the copies, and their logs. A file of
// another's making stays whatever its name, and so does the file chosen for a restore.
void sweep_left_parts(const std::string& db_path, std::optional<FileId> chosen) {
  const fs::path live = live_file(db_path);
  const std::string live_name = live.filename().string();
  const auto not_chosen = [&](const fs::path& part) { return !chosen || file_id(part) != chosen; };
  remove_own_parts(
      folder_of(live),
      [&](const fs::path& part, std::string_view target) {
        return target == live_name && not_chosen(part);
      },
      kLogSuffixes);
  const std::regex copy_name_pattern(kCopyNamePattern);
  remove_own_parts(
      sibling_dir(db_path, "backups"),
      [&](const fs::path& part, std::string_view target) {
        return std::regex_match(target.begin(), target.end(), copy_name_pattern) &&
               not_chosen(part);
      },
      kLogSuffixes);
}

// "quorvanta-v…-123.db", then "quorvanta-v…-123-2.db"...: the names a copy may take.
PartNames copy_names(const fs::path& folder, std::string_view base) {
  return [folder, base = std::string(base)](int n) { return folder / copy_name(base, n); };
}

Result<PartFile> make_part(const fs::path& target, mode_t mode) {
  return PartFile::make_beside(target, mode, kLogSuffixes);
}

// The part renamed over the live file. The program's lock, when given, is on the new file
// before the file has the database's name, so that no other copy can take it in between; it
// lets the old file go only once `release` has ended this operation's own connection on it,
// whose locks closing the lock's descriptor would drop.
Status install(
    PartFile& part, const fs::path& live, DataFileLock* lock,
    const std::function<void()>& release = [] {}) {
  std::optional<FileLock> next;
  if (lock != nullptr) {
    QV_TRY(FileLock taken, lock_file(part.path()));
    next = std::move(taken);
  }
  QV_CHECK(part.rename_over(live));
  release();
  if (next) lock->follow(std::move(*next));
  return {};
}

// A byte copy under a part name beside the live file, synced, renamed over it once whole, and
// the rename synced.
Status put_copy_in_place(const fs::path& from, const fs::path& live, mode_t mode,
                         DataFileLock* lock) {
  QV_TRY(PartFile part, make_part(live, mode));
  QV_CHECK(part.copy_from(from));
  QV_CHECK(part.sync());
  QV_CHECK(install(part, live, lock));
  return sync_folder_of(live);
}

// SQLite's own text for a full disk, "database or disk is full", names no cause; the
// system's text says it as every other file the program writes does.
std::string copy_error_text(int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return system_error_text(ENOSPC);
  return db::db_error_text(rc, sqlite3_errstr(rc));
}

using CopyErrorText = std::function<std::string(int rc)>;

// Through SQLite's online backup, which reads a write-ahead log with its file and gives one
// consistent state even while others write, into an empty part file in rollback-journal mode:
// the copy holds everything by itself, whatever mode the source was in.
Status copy_database(db::Connection& from, const PartFile& to,
                     const CopyErrorText& error_text = copy_error_text) {
  QV_TRY(auto dest, db::connect(to.path().string()));
  sqlite3_backup* b = sqlite3_backup_init(dest.handle(), "main", from.handle(), "main");
  if (b == nullptr) return fail(db::db_error_text(dest.handle()));
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 500; ++attempt) {
    rc = sqlite3_backup_step(b, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) return fail(error_text(rc));
  QV_CHECK(db::execute(dest, kRollbackJournalSql));
  return dest.close();
}

Result<fs::path> make_backups_folder(const std::string& db_path) {
  fs::path folder = sibling_dir(db_path, "backups");
  QV_CHECK(make_private_folder(folder));
  return folder;
}

Status checkpoint(db::Connection& conn) {
  QV_CHECK(db::execute(conn, kCheckpointSql));
  return {};
}

Status check_integrity(db::Connection& conn) {
  QV_TRY(auto first, db::query_value<std::string>(conn, kIntegrityCheckSql));
  if (first != kIntegrityOk) return fail("Backup integrity check failed: " + first);
  return {};
}

Status check_backup_copy(db::Connection& copy) {
  QV_TRY(auto first, db::query_value<std::string>(copy, kBackupCheckSql));
  if (first != kIntegrityOk) return fail("Backup integrity check failed: " + first);
  return {};
}

Result<std::string> take_backup(const std::string& db_path) {
  QV_TRY(auto live, db::connect(db_path));
  QV_CHECK(checkpoint(live));
  QV_TRY(fs::path folder, make_backups_folder(db_path));
  sweep_left_parts(db_path, std::nullopt);
  QV_TRY(uint64_t secs, unix_now_secs());
  const std::string base = fmt::format("quorvanta-v{}-{}", kSupportedSchemaVersion, secs);
  QV_TRY(PartFile part, make_part(folder / copy_name(base, 1), kOwnerOnlyFile));
  QV_CHECK(copy_database(live, part));
  QV_CHECK(live.close());
  {
    QV_TRY(auto copy, db::connect_read_only(part.path().string()));
    QV_CHECK(check_backup_copy(copy));
    QV_CHECK(copy.close());
  }
  QV_TRY(fs::path target, part.put_under_free_name(copy_names(folder, base), kNameTries));
  return lossy_utf8(target.native());
}

Status check_chosen_path(const std::string& db_path, const std::string& chosen) {
  std::error_code ec;
  if (chosen.empty() || !fs::is_regular_file(chosen, ec))
    return fail("Choose an existing Quorvanta backup file");
  std::error_code ec_chosen, ec_live;
  const fs::path real_chosen = fs::canonical(chosen, ec_chosen);
  const fs::path real_live = fs::canonical(db_path, ec_live);
  if (!ec_chosen && !ec_live && real_chosen == real_live)
    return fail("The restore file cannot be the live database");
  return {};
}

// A journal that a crash left beside the chosen file would have to be played back into it,
// which a read never does; SQLite then names only its own read-only connection.
std::string chosen_copy_error_text(const std::string& chosen, int rc) {
  if (rc == SQLITE_READONLY_ROLLBACK)
    return fmt::format(
        "The selected file cannot be read: its journal {} holds a write that was never finished",
        lossy_utf8(fs::path(chosen + "-journal").native()));
  return copy_error_text(rc);
}

// Whether SQLite may make files beside this one, as it does for the index of a log.
bool folder_writable(const fs::path& file) {
  return ::faccessat(AT_FDCWD, folder_of(file).c_str(), W_OK, AT_EACCESS) == 0;
}

// The file and its log, read in place with the log's index in the connection's own memory:
// SQLite keeps it there for a connection that holds the file exclusively from its first read,
// which the file system layer that takes no locks grants on a file opened only for reading.
Result<db::Connection> read_with_log_index_in_memory(const std::string& file) {
  QV_TRY(auto conn, db::connect_read_only_with(file, "vfs=unix-none"));
  QV_CHECK(db::execute(conn, kExclusiveLockingSql));
  return conn;
}

// A file in write-ahead-log mode in a folder that cannot be written (a write-protected stick, a
// read-only share), where SQLite cannot make the index its log needs beside it. With a log
// beside it, the log is read with it; without a log or journal, the file alone holds every
// commit and is read as one that does not change. A journal would have to be played back,
// which no read does: nothing, and the first failure stands.
std::optional<Result<db::Connection>> open_on_unwritable_folder(const std::string& chosen) {
  std::error_code ec;
  const fs::path real = fs::canonical(chosen, ec);
  if (ec) return std::nullopt;
  const auto beside = [&](const char* suffix) { return fs::exists(fs::path(real) += suffix, ec); };
  if (beside("-wal")) return read_with_log_index_in_memory(real.string());
  if (beside("-journal")) return std::nullopt;
  return db::connect_read_only_with(real.string(), "immutable=1");
}

// The chosen file is only ever read, and nothing is written beside it: its copy is what gets
// checked and installed.
Status copy_chosen(const std::string& chosen, const PartFile& to) {
  int failed = SQLITE_OK;
  const auto error_text = [&](int rc) {
    failed = rc;
    return chosen_copy_error_text(chosen, rc);
  };
  auto opened = db::connect_read_only(chosen);
  if (!opened) return fail("The selected file is not a readable SQLite database");
  auto copied = copy_database(*opened, to, error_text);
  // SQLite's words for a file it could not make beside it: a read-only file system, or a
  // folder this user may not write.
  const bool nothing_beside =
      (failed & 0xff) == SQLITE_CANTOPEN || failed == SQLITE_READONLY_DIRECTORY;
  if (!copied && nothing_beside && !folder_writable(chosen)) {
    if (auto reopened = open_on_unwritable_folder(chosen)) {
      opened = std::move(*reopened);
      if (!opened) return fail(opened.error());
      copied = copy_database(*opened, to, error_text);
    }
  }
  QV_CHECK(copied);
  return opened->close();
}

// Before the migrations, whose own writes would meet a full counter first.
Status check_restorable(const fs::path& copy, const std::string& chosen) {
  QV_TRY(auto conn, db::connect_read_only(copy.string()));
  QV_CHECK(check_integrity(conn));
  for (const char* table : kRequiredTables) {
    QV_TRY(bool exists, db::query_value<bool>(conn, kTableExistsSql, {table}));
    if (!exists) return fail("The selected database is not a compatible Quorvanta backup");
  }
  QV_TRY(int64_t version, fetch_highest_registered_version(conn));
  if (version > kSupportedSchemaVersion)
    return fail(fmt::format("Backup schema v{} is newer than this app supports (v{})", version,
                            kSupportedSchemaVersion));
  QV_CHECK(check_schema_objects(conn));
  QV_CHECK(check_sequences(conn, lossy_utf8(fs::path(chosen).native())));
  return conn.close();
}

// The migrated copy's tables against the program's.
Status check_migrated_tables(const fs::path& copy) {
  QV_TRY(auto conn, db::connect_read_only(copy.string()));
  QV_CHECK(check_table_definitions(conn));
  return conn.close();
}

// The folder's own path with the system's text: "Not a directory" alone names no file.
Result<fs::path> make_safety_copy_folder(const std::string& db_path) {
  return make_backups_folder(db_path).map_error([&](const std::string& error) {
    return fmt::format("Cannot create the backups folder {}: {}",
                       lossy_utf8(sibling_dir(db_path, "backups").native()), error);
  });
}

// The live file's own permissions, never the chosen file's; and always its owner's right to
// write, which the program needs. A database not made yet gets the program's own mode.
mode_t install_mode(const std::string& db_path) {
  struct stat st {};
  if (::stat(db_path.c_str(), &st) != 0) return kOwnerOnlyFile;
  return (st.st_mode & 0777) | S_IRUSR | S_IWUSR;
}

// The live database held for a restore: a write lock taken at once keeps every other
// connection from committing until the new file is in its place, while readers read on.
// Another program that is writing already keeps it from being taken.
struct HeldLive {
  db::Connection conn;
  std::optional<db::Transaction> tx;
  // Ends the transaction, then the connection.
  void release() {
    tx.reset();
    (void)conn.close();
  }
  // The same once another file has the database's name: closing, the connection would
  // delete a log and its index by that name, which by then are the new file's.
  void release_replaced() {
    int persist = 1;
    sqlite3_file_control(conn.handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    release();
  }
};

Result<std::unique_ptr<HeldLive>> hold_live(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  auto held = std::make_unique<HeldLive>(HeldLive{std::move(conn), std::nullopt});
  auto tx = db::Transaction::begin_immediate(held->conn);
  if (!tx) {
    if ((sqlite3_extended_errcode(held->conn.handle()) & 0xff) == SQLITE_BUSY)
      return fail(
          "The database could not be copied before the restore because another program is "
          "writing to it; nothing was changed");
    return fail(tx.error());
  }
  held->tx.emplace(std::move(*tx));
  return held;
}

// Every commit of the live database, those still in its log included, through SQLite's online
// backup, under a name no other copy has; gives that name. Taken on a connection of its own:
// the online backup reads no connection that holds a write lock.
Result<fs::path> keep_safety_copy(const std::string& db_path, const fs::path& folder,
                                  uint64_t secs) {
  QV_TRY(auto live, db::connect(db_path));
  const std::string base = fmt::format("pre-restore-{}", secs);
  QV_TRY(PartFile part, make_part(folder / copy_name(base, 1), kOwnerOnlyFile));
  QV_CHECK(copy_database(live, part));
  QV_CHECK(live.close());
  return part.put_under_free_name(copy_names(folder, base), kNameTries);
}

// A journal or log left beside the live file would be played into the file put in its place.
// SQLite keeps them beside the file a link leads to.
Status remove_leftover_logs(const fs::path& live) {
  for (const char* suffix : kLogSuffixes) {
    std::error_code ec;
    fs::remove(fs::path(live) += suffix, ec);
    QV_CHECK(io_error_text(ec));
  }
  return {};
}

// Once the new file is the live one, a failure brings the old one back from its safety copy,
// in the same way the new one went in.
Result<InitialData> put_back(const fs::path& live, const fs::path& safety, mode_t mode,
                             DataFileLock* lock, const std::string& error) {
  auto back = remove_leftover_logs(live).and_then(
      [&] { return put_copy_in_place(safety, live, mode, lock); });
  if (!back)
    return fail(fmt::format(
        "{}; the database from before the restore could not be put back ({}); it is kept as {}",
        error, back.error(), lossy_utf8(safety.native())));
  return fail(error + "; the database from before the restore was put back");
}

// Every check before anything is written; then the safety copy, and the checked copy in the
// live file's place.
Result<InitialData> restore(const std::string& db_path, std::string_view typed_path,
                            const InstalledLoad& load_installed, DataFileLock* lock);

}  // namespace

Result<BackupFile> create_backup(const std::string& db_path) {
  QV_TRY(std::string path, take_backup(db_path));
  // The copy stands whole and checked: a history that cannot take its row leaves it, and says so.
  auto recorded = db::connect(db_path).and_then([&](db::Connection conn) {
    return db::execute(conn, kRecordBackupSql, {path, kSupportedSchemaVersion});
  });
  if (!recorded) return BackupFile{path, recorded.error()};
  return BackupFile{path, std::nullopt};
}

Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path) {
  return restore(db_path, typed_path, load_initial, nullptr);
}

Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path,
                                   DataFileLock& lock) {
  return restore(db_path, typed_path, load_initial, &lock);
}

Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path,
                                   const InstalledLoad& load_installed) {
  return restore(db_path, typed_path, load_installed, nullptr);
}

void remove_left_parts(const std::string& db_path) {
  sweep_left_parts(db_path, std::nullopt);
}

namespace {

Result<InitialData> restore(const std::string& db_path, std::string_view typed_path,
                            const InstalledLoad& load_installed, DataFileLock* lock) {
  const std::string chosen = trim_white_space(typed_path);
  QV_CHECK(check_chosen_path(db_path, chosen));
  sweep_left_parts(db_path, file_id(chosen));
  const fs::path live = live_file(db_path);
  const mode_t mode = install_mode(db_path);
  QV_TRY(PartFile copy, make_part(live, mode));
  QV_CHECK(copy_chosen(chosen, copy));
  QV_CHECK(check_restorable(copy.path(), chosen));
  // A file the program cannot load, whose tables are not the program's, or that a screen
  // cannot read, is refused here, while the live file is still in place.
  QV_CHECK(load_initial(copy.path().string()));
  QV_CHECK(check_migrated_tables(copy.path()));
  QV_CHECK(check_screens_read(copy.path().string()));

  QV_CHECK(copy.sync());
  QV_TRY(auto held, hold_live(db_path));
  QV_TRY(fs::path folder, make_safety_copy_folder(db_path));
  QV_TRY(uint64_t secs, unix_now_secs());
  QV_TRY(fs::path safety, keep_safety_copy(db_path, folder, secs));
  // The safety copy holds every commit from here on, the log's too: the log may go.
  auto installed = remove_leftover_logs(live).and_then(
      [&] { return install(copy, live, lock, [&] { held->release_replaced(); }); });
  held->release();
  if (!installed) return put_back(live, safety, mode, lock, installed.error());

  auto loaded = sync_folder_of(live).and_then([&] { return load_installed(db_path); });
  if (!loaded) return put_back(live, safety, mode, lock, loaded.error());
  return loaded;
}

}  // namespace
