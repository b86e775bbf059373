#include "database/backup.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/clock.h"
#include "database/database_copy.h"
#include "database/schema/register.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCheckpointSql = "PRAGMA wal_checkpoint(FULL)";
constexpr std::string_view kIntegrityOk = "ok";
// A backup's copy is checked for damage the live file passed on to it: every page read and its
// b-tree structure checked, in a time that grows with the file as the copy's own does. Whether
// each index agrees with its table is left to the integrity check of a restore, which reads
// every row again for each of its indexes and would hold the register several times as long
// as the copy.
constexpr std::string_view kBackupCheckSql = "PRAGMA quick_check";
constexpr std::string_view kRecordBackupSql =
    "INSERT INTO backup_history (action,path,schema_version) VALUES ('backup',?,?)";

Status checkpoint(db::Connection& conn) {
  QV_CHECK(db::execute(conn, kCheckpointSql));
  return {};
}

Status check_backup_copy(const fs::path& copy_path) {
  QV_TRY(auto copy, db::connect_read_only(copy_path.string()));
  QV_TRY(auto first, db::query_value<std::string>(copy, kBackupCheckSql));
  if (first != kIntegrityOk) return fail("Backup integrity check failed: " + first);
  return copy.close();
}

Result<std::string> take_backup(const std::string& db_path) {
  QV_TRY(auto live, db::connect(db_path));
  QV_CHECK(checkpoint(live));
  QV_TRY(fs::path folder, make_backups_folder(db_path));
  remove_left_parts(db_path);
  QV_TRY(uint64_t secs, unix_now_secs());
  const std::string base = fmt::format("quorvanta-v{}-{}", kSupportedSchemaVersion, secs);
  QV_TRY(fs::path target, keep_copy(live, folder, base, check_backup_copy));
  return lossy_utf8(target.native());
}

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
