#include "database/backup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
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
constexpr std::string_view kAnyReadSql = "SELECT COUNT(*) FROM sqlite_master";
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
// before the file has the database's name, so that no other copy can take it in between.
Status install(PartFile& part, const fs::path& live, DataFileLock* lock) {
  std::optional<FileLock> next;
  if (lock != nullptr) {
    QV_TRY(FileLock taken, lock_file(part.path()));
    next = std::move(taken);
  }
  QV_CHECK(part.rename_over(live));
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

// The chosen file is only ever read: its copy is what gets checked and installed.
Status copy_chosen(const std::string& chosen, const PartFile& to) {
  auto opened = db::connect_read_only(chosen);
  if (!opened) return fail("The selected file is not a readable SQLite database");
  QV_CHECK(copy_database(*opened, to, [&](int rc) { return chosen_copy_error_text(chosen, rc); }));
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

// The live file as it is, under a read lock so that no writer changes it during the copy,
// under a name no other copy has; gives that name.
Result<fs::path> keep_safety_copy(const std::string& db_path, const fs::path& folder,
                                  uint64_t secs) {
  QV_TRY(auto live, db::connect(db_path));
  QV_CHECK(checkpoint(live));
  QV_TRY(auto tx, db::Transaction::begin(live));
  // The first read takes the lock, and rolls back a journal a crash left behind.
  QV_CHECK(db::query_value<int64_t>(live, kAnyReadSql));
  const std::string base = fmt::format("pre-restore-{}", secs);
  QV_TRY(PartFile part, make_part(folder / copy_name(base, 1), kOwnerOnlyFile));
  QV_CHECK(part.copy_from(db_path));
  QV_TRY(fs::path safety, part.put_under_free_name(copy_names(folder, base), kNameTries));
  QV_CHECK(tx.commit());
  QV_CHECK(live.close());
  return safety;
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

Result<std::string> create_backup(const std::string& db_path) {
  QV_TRY(std::string path, take_backup(db_path));
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(db::execute(conn, kRecordBackupSql, {path, kSupportedSchemaVersion}));
  return path;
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

  QV_TRY(fs::path folder, make_safety_copy_folder(db_path));
  QV_TRY(uint64_t secs, unix_now_secs());
  QV_TRY(fs::path safety, keep_safety_copy(db_path, folder, secs));
  QV_CHECK(copy.sync());
  QV_CHECK(remove_leftover_logs(live));
  QV_CHECK(install(copy, live, lock));

  auto loaded = sync_folder_of(live).and_then([&] { return load_installed(db_path); });
  if (!loaded) return put_back(live, safety, mode, lock, loaded.error());
  return loaded;
}

}  // namespace
