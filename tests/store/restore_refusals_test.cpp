// Files a restore refuses although SQLite reads them, files it still takes, and the chosen
// file whatever its name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "database/backup.h"
#include "store/backup_fixture.h"

namespace fs = std::filesystem;

namespace {

class RestoreRefusals : public BackupTest {
 protected:
  // A copy of a good file changed by `sql`, with a sale to lose.
  std::string doctored(const std::string& name, const std::string& sql) {
    const std::string file = other(name);
    make_database(file, "Doctored");
    run_sql(file, "INSERT INTO sales (total_cents) VALUES (500); " + sql);
    return file;
  }
  void expect_refused(const std::string& file, const std::string& error) {
    const Snapshot before = snapshot();
    const std::string chosen_bytes = bytes_of(file);
    auto r = restore_backup(path_, file);
    ASSERT_FALSE(r) << "restored";
    EXPECT_EQ(r.error(), error);
    EXPECT_TRUE(snapshot() == before) << "the live file or the backups folder changed";
    EXPECT_EQ(temp_files(), std::vector<std::string>{});
    EXPECT_TRUE(bytes_of(file) == chosen_bytes) << "the chosen file changed";
  }
};

// The clean-up of what a killed run left goes by the names the program gives its part files;
// a file chosen under such a name is read, restored and kept, with its log.
TEST_F(RestoreRefusals, AChosenFileNamedLikeAPartFileIsRestoredAndKept) {
  fs::create_directory(backups());
  const fs::path names[] = {dir_ / "quorvanta.db.part", dir_ / "quorvanta.db.2.part",
                            backups() / "quorvanta-v10-1700000000.db.part",
                            backups() / "pre-restore-1700000000-2.db.part"};
  for (const auto& chosen : names) {
    SCOPED_TRACE(chosen.filename().string());
    make_database(chosen.string(), "Chosen");
    run_sql(chosen.string(), "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
    // Its last commit only in its log, which a clean-up of part files would take with it.
    auto holder = db::connect(chosen.string());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(db::execute(*holder, "PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(db::execute(*holder, "UPDATE restaurant SET name = 'From its log'"));
    const std::string bytes = bytes_of(chosen), log = bytes_of(fs::path(chosen) += "-wal");
    ASSERT_GT(log.size(), 0u);

    auto r = restore_backup(path_, chosen.string());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->restaurant_name, "From its log");
    EXPECT_TRUE(bytes_of(chosen) == bytes) << "the chosen file changed or went";
    EXPECT_TRUE(bytes_of(fs::path(chosen) += "-wal") == log) << "its log changed or went";
    ASSERT_TRUE(holder->close());
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(chosen) += suffix);
  }
}

}  // namespace
