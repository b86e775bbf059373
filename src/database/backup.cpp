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
#include "util/paths.h"
#include "util/text.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCheckpointSql = "PRAGMA wal_checkpoint(FULL)";
constexpr std::string_view kRollbackJournalSql = "PRAGMA journal_mode=DELETE";
constexpr std::string_view kIntegrityCheckSql = "PRAGMA integrity_check";
constexpr std::string_view kIntegrityOk = "ok";
constexpr std::string_view kTableExistsSql =
    "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name=?)";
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

std::string_view without_log_suffix(std::string_view name) {
  for (std::string_view log : kLogSuffixes)
    if (name.ends_with(log)) return name.substr(0, name.size() - log.size());
  return name;
}

// "pre-restore-{}.db", then "pre-restore-{}-2.db"...: a copy never takes another's name.
std::string copy_name(std::string_view base, int n) {
  return n > 1 ? fmt::format("{}-{}.db", base, n) : fmt::format("{}.db", base);
}

// What a killed backup or restore left behind holds disk space until it is gone: the part
// files of the live file and of the copies, by the names the program gives them, and their
// logs. The file chosen for a restore stays, with its logs, whatever its name.
void remove_left_parts(const std::string& db_path, std::optional<FileId> chosen) {
  const std::string live_name = fs::path(db_path).filename().string();
  const auto sweep = [&](const fs::path& folder, const auto& is_target) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      const auto target = part_target(without_log_suffix(name));
      if (!target || !is_target(*target)) continue;
      if (chosen && file_id(folder / without_log_suffix(name)) == chosen) continue;
      std::error_code ignored;
      fs::remove(entry.path(), ignored);
    }
  };
  sweep(folder_of(db_path), [&](std::string_view target) { return target == live_name; });
  const std::regex copy_name_pattern(kCopyNamePattern);
  sweep(sibling_dir(db_path, "backups"), [&](std::string_view target) {
    return std::regex_match(target.begin(), target.end(), copy_name_pattern);
  });
}

// "quorvanta-v…-123.db", then "quorvanta-v…-123-2.db"...: the names a copy may take.
PartNames copy_names(const fs::path& folder, std::string_view base) {
  return [folder, base = std::string(base)](int n) { return folder / copy_name(base, n); };
}

Result<PartFile> make_part(const fs::path& target, mode_t mode) {
  return PartFile::make(part_names_beside(target), kNameTries, mode, kLogSuffixes);
}

// A byte copy under a part name beside the target, renamed over it once whole.
Status put_copy_in_place(const fs::path& from, const fs::path& to, mode_t mode) {
  QV_TRY(PartFile part, make_part(to, mode));
  QV_CHECK(part.copy_from(from));
  return part.put_in_place(to);
}

// SQLite's own text for a full disk, "database or disk is full", names no cause; the
// system's text says it as every other file the program writes does.
std::string copy_error_text(int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return system_error_text(ENOSPC);
  return db::db_error_text(rc, sqlite3_errstr(rc));
}

// Through SQLite's online backup, which reads a write-ahead log with its file and gives one
// consistent state even while others write, into an empty part file in rollback-journal mode:
// the copy holds everything by itself, whatever mode the source was in.
Status copy_database(db::Connection& from, const PartFile& to) {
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
  if (rc != SQLITE_DONE) return fail(copy_error_text(rc));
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

Result<std::string> take_backup(const std::string& db_path) {
  QV_TRY(auto live, db::connect(db_path));
  QV_CHECK(checkpoint(live));
  QV_TRY(fs::path folder, make_backups_folder(db_path));
  remove_left_parts(db_path, std::nullopt);
  QV_TRY(uint64_t secs, unix_now_secs());
  const std::string base = fmt::format("quorvanta-v{}-{}", kSupportedSchemaVersion, secs);
  QV_TRY(PartFile part, make_part(folder / copy_name(base, 1), kOwnerOnlyFile));
  QV_CHECK(copy_database(live, part));
  QV_CHECK(live.close());
  {
    QV_TRY(auto copy, db::connect_read_only(part.path().string()));
    QV_CHECK(check_integrity(copy));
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

// The chosen file is only ever read: its copy is what gets checked and installed.
Status copy_chosen(const std::string& chosen, const PartFile& to) {
  auto opened = db::connect_read_only(chosen);
  if (!opened) return fail("The selected file is not a readable SQLite database");
  QV_CHECK(copy_database(*opened, to));
  return opened->close();
}

Status check_restorable(const fs::path& copy) {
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
  return conn.close();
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
Status remove_leftover_logs(const std::string& db_path) {
  for (const char* suffix : kLogSuffixes) {
    std::error_code ec;
    fs::remove(db_path + suffix, ec);
    QV_CHECK(io_error_text(ec));
  }
  return {};
}

// Once the new file is the live one, a failure brings the old one back from its safety copy,
// in the same way the new one went in.
Result<InitialData> put_back(const std::string& db_path, const fs::path& safety, mode_t mode,
                             const std::string& error) {
  auto back = remove_leftover_logs(db_path).and_then(
      [&] { return put_copy_in_place(safety, db_path, mode); });
  if (!back)
    return fail(fmt::format(
        "{}; the database from before the restore could not be put back ({}); it is kept as {}",
        error, back.error(), lossy_utf8(safety.native())));
  return fail(error + "; the database from before the restore was put back");
}

}  // namespace

Result<std::string> create_backup(const std::string& db_path) {
  QV_TRY(std::string path, take_backup(db_path));
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(db::execute(conn, kRecordBackupSql, {path, kSupportedSchemaVersion}));
  return path;
}

Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path) {
  return restore_backup(db_path, typed_path, load_initial);
}

Result<InitialData> restore_backup(const std::string& db_path, std::string_view typed_path,
                                   const InstalledLoad& load_installed) {
  const std::string chosen = trim_white_space(typed_path);
  QV_CHECK(check_chosen_path(db_path, chosen));
  remove_left_parts(db_path, file_id(chosen));
  const mode_t mode = install_mode(db_path);
  QV_TRY(PartFile copy, make_part(db_path, mode));
  QV_CHECK(copy_chosen(chosen, copy));
  QV_CHECK(check_restorable(copy.path()));
  // A file the program cannot load, or a screen cannot read, is refused here, while the live
  // file is still in place.
  QV_CHECK(load_initial(copy.path().string()));
  QV_CHECK(check_screens_read(copy.path().string()));

  QV_TRY(fs::path folder, make_backups_folder(db_path));
  QV_TRY(uint64_t secs, unix_now_secs());
  QV_TRY(fs::path safety, keep_safety_copy(db_path, folder, secs));
  QV_CHECK(copy.sync());
  QV_CHECK(remove_leftover_logs(db_path));
  QV_CHECK(copy.rename_over(db_path));

  auto loaded = sync_folder_of(db_path).and_then([&] { return load_installed(db_path); });
  if (!loaded) return put_back(db_path, safety, mode, loaded.error());
  return loaded;
}
