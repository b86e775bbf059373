#include "database/database_copy.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <regex>
#include <thread>

#include <fmt/format.h>

#include "database/access/errors.h"
#include "database/access/statement.h"
#include "files/private_files.h"
#include "util/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRollbackJournalSql = "PRAGMA journal_mode=DELETE";
// The copies in the backups folder, as the program names them: backups and safety copies,
// with the number a name taken already gets.
constexpr const char* kCopyNamePattern = R"((quorvanta-v\d+-\d+|pre-restore-\d+)(-\d+)?\.db)";
// Names tried for one copy before giving up.
constexpr int kNameTries = 1000;

// "pre-restore-{}.db", then "pre-restore-{}-2.db"...: a copy never takes another's name.
std::string copy_name(std::string_view base, int n) {
  return n > 1 ? fmt::format("{}-{}.db", base, n) : fmt::format("{}.db", base);
}

}  // namespace

fs::path live_file(const std::string& db_path) {
  std::error_code ec;
  fs::path real = fs::canonical(db_path, ec);
  return ec ? fs::path(db_path) : real;
}

Result<PartFile> make_database_part(const fs::path& target, mode_t mode) {
  return PartFile::make_beside(target, mode, kLogSuffixes);
}

// SQLite's own text for a full disk, "database or disk is full", names no cause; the
// system's text says it as every other file the program writes does.
std::string copy_error_text(int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return system_error_text(ENOSPC);
  return db::db_error_text(rc, sqlite3_errstr(rc));
}

Status copy_database(db::Connection& from, const PartFile& to, const CopyErrorText& error_text) {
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

Result<fs::path> keep_copy(db::Connection& from, const fs::path& folder, std::string_view base,
                           const CopyCheck& check) {
  QV_TRY(PartFile part, make_database_part(folder / copy_name(base, 1), kOwnerOnlyFile));
  QV_CHECK(copy_database(from, part));
  QV_CHECK(from.close());
  if (check) QV_CHECK(check(part.path()));
  return part.put_under_free_name(
      [folder, base = std::string(base)](int n) { return folder / copy_name(base, n); },
      kNameTries);
}

// What a killed backup or restore left behind holds disk space until it is gone: the part
// files the program made for the live file and for the copies, and their logs. A file of
// another's making stays whatever its name, and so does the file chosen for a restore.
void remove_left_parts(const std::string& db_path, std::optional<FileId> chosen) {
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
