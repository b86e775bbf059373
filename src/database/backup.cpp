#include "database/backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/initial_load.h"
#include "database/schema/register.h"
#include "util/paths.h"
#include "util/text.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCheckpointSql = "PRAGMA wal_checkpoint(FULL)";
constexpr std::string_view kIntegrityCheckSql = "PRAGMA integrity_check";
constexpr std::string_view kTableExistsSql =
    "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name=?)";
constexpr std::string_view kHighestVersionSql =
    "SELECT COALESCE(MAX(version),0) FROM schema_migrations";
constexpr std::string_view kRecordBackupSql =
    "INSERT INTO backup_history (action,path,schema_version) VALUES ('backup',?,?)";
constexpr std::string_view kAnyReadSql = "SELECT COUNT(*) FROM sqlite_master";
constexpr std::array kRequiredTables = {"users", "menu_items", "sales", "schema_migrations"};

// Ends every file name written in place of another; a crash leaves at most this one behind.
constexpr std::string_view kPartSuffix = ".part";

Status errno_status() {
  return io_error_text(std::error_code(errno, std::system_category()));
}

Status sync_path(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno_status();
  const int rc = ::fsync(fd);
  const Status synced = rc == 0 ? Status{} : errno_status();
  ::close(fd);
  return synced;
}

// The file's bytes and its new name in the folder both reach the disk.
Status rename_durably(const fs::path& from, const fs::path& to) {
  QV_CHECK(sync_path(from, O_RDONLY));
  std::error_code ec;
  fs::rename(from, to, ec);
  QV_CHECK(io_error_text(ec));
  fs::path folder = to.parent_path();
  return sync_path(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

// A copy under a name beside the target's, for rename_durably to put in place.
Result<fs::path> copy_beside(const fs::path& from, const fs::path& to) {
  fs::path part = to;
  part += kPartSuffix;
  std::error_code ec;
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  QV_CHECK(io_error_text(ec));
  return part;
}

Result<fs::path> make_backups_folder(const std::string& db_path) {
  fs::path folder = sibling_dir(db_path, "backups");
  std::error_code ec;
  fs::create_directories(folder, ec);
  QV_CHECK(io_error_text(ec));
  return folder;
}

Status checkpoint(db::Connection& conn) {
  QV_CHECK(db::execute(conn, kCheckpointSql));
  return {};
}

Status check_integrity(db::Connection& conn) {
  QV_TRY(auto first, db::query_value<std::string>(conn, kIntegrityCheckSql));
  if (first != "ok") return fail("Backup integrity check failed: " + first);
  return {};
}

// SQLite's online backup: the copy is one consistent state even while others write.
Status copy_live_database(db::Connection& live, const fs::path& to) {
  std::error_code ec;
  fs::remove(to, ec);
  QV_TRY(auto dest, db::connect(to.string()));
  sqlite3_backup* b = sqlite3_backup_init(dest.handle(), "main", live.handle(), "main");
  if (b == nullptr) return fail(db::db_error_text(dest.handle()));
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 500; ++attempt) {
    rc = sqlite3_backup_step(b, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) return fail(db::db_error_text(rc, sqlite3_errstr(rc)));
  QV_CHECK(check_integrity(dest));
  return dest.close();
}

Result<std::string> take_backup(const std::string& db_path) {
  QV_TRY(auto live, db::connect(db_path));
  QV_CHECK(checkpoint(live));
  QV_TRY(fs::path folder, make_backups_folder(db_path));
  QV_TRY(uint64_t secs, unix_now_secs());
  const fs::path target =
      folder / fmt::format("quorvanta-v{}-{}.db", kSupportedSchemaVersion, secs);
  fs::path part = target;
  part += kPartSuffix;
  QV_CHECK(copy_live_database(live, part));
  QV_CHECK(live.close());
  QV_CHECK(rename_durably(part, target));
  return lossy_utf8(target.native());
}

Status check_chosen_file(const std::string& db_path, const std::string& chosen) {
  std::error_code ec;
  if (chosen.empty() || !fs::is_regular_file(chosen, ec))
    return fail("Choose an existing Quorvanta backup file");
  std::error_code ec_chosen, ec_live;
  const fs::path real_chosen = fs::canonical(chosen, ec_chosen);
  const fs::path real_live = fs::canonical(db_path, ec_live);
  if (!ec_chosen && !ec_live && real_chosen == real_live)
    return fail("The restore file cannot be the live database");

  auto opened = db::connect_read_only(chosen);
  if (!opened) return fail("The selected file is not a readable SQLite database");
  db::Connection& conn = *opened;
  QV_TRY(auto first, db::query_value<std::string>(conn, kIntegrityCheckSql));
  if (first != "ok") {
    (void)conn.close();
    return fail("Backup integrity check failed: " + first);
  }
  for (const char* table : kRequiredTables) {
    QV_TRY(bool exists, db::query_value<bool>(conn, kTableExistsSql, {table}));
    if (!exists) {
      (void)conn.close();
      return fail("The selected database is not a compatible Quorvanta backup");
    }
  }
  QV_TRY(int64_t version, db::query_value<int64_t>(conn, kHighestVersionSql));
  if (version > kSupportedSchemaVersion) {
    (void)conn.close();
    return fail(fmt::format("Backup schema v{} is newer than this app supports (v{})", version,
                            kSupportedSchemaVersion));
  }
  return conn.close();
}

// The live file as it is, under a read lock so that no writer changes it during the copy.
Status keep_safety_copy(const std::string& db_path, const fs::path& to) {
  QV_TRY(auto live, db::connect(db_path));
  QV_CHECK(checkpoint(live));
  QV_TRY(auto tx, db::Transaction::begin(live));
  // The first read takes the lock, and rolls back a journal a crash left behind.
  QV_CHECK(db::query_value<int64_t>(live, kAnyReadSql));
  QV_TRY(fs::path part, copy_beside(db_path, to));
  QV_CHECK(rename_durably(part, to));
  QV_CHECK(tx.commit());
  return live.close();
}

// A journal or log left beside the live file would be played into the file put in its place.
Status remove_leftover_logs(const std::string& db_path) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::error_code ec;
    fs::remove(db_path + suffix, ec);
    QV_CHECK(io_error_text(ec));
  }
  return {};
}

Status replace_live_file(const std::string& db_path, const std::string& chosen) {
  QV_TRY(fs::path part, copy_beside(chosen, db_path));
  QV_CHECK(sync_path(part, O_RDONLY));
  QV_CHECK(remove_leftover_logs(db_path));
  return rename_durably(part, db_path);
}

}  // namespace

Result<std::string> create_backup(const std::string& db_path) {
  QV_TRY(std::string path, take_backup(db_path));
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(db::execute(conn, kRecordBackupSql, {path, kSupportedSchemaVersion}));
  return path;
}

Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path) {
  const std::string chosen = trim_white_space(typed_path);
  QV_CHECK(check_chosen_file(db_path, chosen));
  QV_TRY(fs::path folder, make_backups_folder(db_path));
  QV_TRY(uint64_t secs, unix_now_secs());
  QV_CHECK(keep_safety_copy(db_path, folder / fmt::format("pre-restore-{}.db", secs)));
  QV_CHECK(replace_live_file(db_path, chosen));
  return load_initial(db_path);
}

Result<uint64_t> unix_now_secs() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  if (since.count() < 0) return fail("second time provided was later than self");
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

Status io_error_text(const std::error_code& ec) {
  if (!ec) return {};
  return fail(ec.message());
}
