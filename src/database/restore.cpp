#include "database/restore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/clock.h"
#include "database/database_copy.h"
#include "database/initial_load.h"
#include "database/restore_checks.h"
#include "database/schema/register.h"
#include "database/schema/table_definitions.h"
#include "files/file_id.h"
#include "files/part_file.h"
#include "files/private_files.h"
#include "models/initial_data.h"
#include "util/paths.h"
#include "util/text.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIntegrityCheckSql = "PRAGMA integrity_check";
constexpr std::string_view kIntegrityOk = "ok";
// Set before the first read, it keeps a log's index in the connection's own memory.
constexpr std::string_view kExclusiveLockingSql = "PRAGMA locking_mode=EXCLUSIVE";
constexpr std::array kRequiredTables = {"users", "menu_items", "sales", "schema_migrations"};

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

// The safety copy through SQLite, as every copy is made, under a part name beside the live
// file, synced, renamed over it once whole, and the rename synced.
Status put_copy_in_place(const fs::path& from, const fs::path& live, mode_t mode,
                         DataFileLock* lock) {
  // A copy that is gone or cannot be read says so in the system's words, which SQLite's
  // "unable to open database file" leaves out.
  if (::access(from.c_str(), R_OK) != 0) return fail(system_error_text(errno));
  QV_TRY(PartFile part, make_database_part(live, mode));
  QV_TRY(auto source, db::connect_read_only(from.string()));
  QV_CHECK(copy_database(source, part));
  QV_CHECK(source.close());
  QV_CHECK(part.sync());
  QV_CHECK(install(part, live, lock));
  return sync_folder_of(live);
}

Status check_integrity(db::Connection& conn) {
  QV_TRY(auto first, db::query_value<std::string>(conn, kIntegrityCheckSql));
  if (first != kIntegrityOk) return fail("Backup integrity check failed: " + first);
  return {};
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
    QV_TRY(bool exists, table_exists(conn, table));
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
  return keep_copy(live, folder, fmt::format("pre-restore-{}", secs));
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
                            const InstalledLoad& load_installed, DataFileLock* lock) {
  const std::string chosen = trim_white_space(typed_path);
  QV_CHECK(check_chosen_path(db_path, chosen));
  remove_left_parts(db_path, file_id(chosen));
  const fs::path live = live_file(db_path);
  const mode_t mode = install_mode(db_path);
  QV_TRY(PartFile copy, make_database_part(live, mode));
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
