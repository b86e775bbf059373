/*
 * Tests for writing an export file into a folder. Each test checks the outcome of one call: the
 * file name taken from the whole second of the given time and the kind, owner-only file modes, a
 * folder created when missing, and error texts returned in place of a path. The helpers read back
 * permission bits and sorted folder listings, so each test can check what else is left in the
 * folder as well as the file's content.
 */
#include "export/write.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;
using Clock = std::chrono::system_clock;

// A fixed instant on a whole second, so expected file names can be written out in full; tests add
// milliseconds to show the fraction is ignored.
const Clock::time_point kNoon{seconds(1714566645)};

int mode_of(const fs::path& p) {
  struct stat st {};
  // Masks with 07777 to keep only the permission and special bits, dropping the file-type bits; -1
  // tells a failed stat apart from any real mode.
  return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted so comparisons do not depend on the order in which the directory is iterated.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteExport, CreatesTheFolderWithItsParentsAndNamesTheFileByTheSecond) {
  TempFolder temp("qv-write");
  const fs::path folder = temp.path() / "a" / "b" / "pos-exports";
  // The time is 900 ms past the second, yet the name still uses 1714566645, so the fraction is
  // dropped rather than rounded up.
  const auto path = write_export_at(folder, "csv", "bytes", kNoon + std::chrono::milliseconds(900));
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, (folder / "sales-1714566645.csv").string());
  EXPECT_EQ(read_file(*path), "bytes");
  // Only the final file is present, so a successful write leaves no temporary file behind.
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"sales-1714566645.csv"});
}

TEST(WriteExport, ASecondExportWithinTheSameSecondReplacesTheFirst) {
  TempFolder temp("qv-write");
  ASSERT_TRUE(write_export_at(temp.path(), "csv", "first", kNoon));
  const auto path =
      write_export_at(temp.path(), "csv", "second", kNoon + std::chrono::milliseconds(500));
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(read_file(*path), "second");
  // Same second but another kind: the extension keeps the two files apart, so both remain.
  ASSERT_TRUE(write_export_at(temp.path(), "pdf", "other kind", kNoon));
  EXPECT_EQ(names_in(temp.path()),
            (std::vector<std::string>{"sales-1714566645.csv", "sales-1714566645.pdf"}));
}

// The sales and the cashiers' names are the owner's alone; a folder set up by hand keeps
// its mode.
TEST(WriteExport, TheFileAndAFolderItMakesAreTheOwnersAlone) {
  TempFolder temp("qv-write");
  const fs::path made = temp.path() / "made" / "pos-exports";
  const fs::path kept = temp.path() / "kept";
  fs::create_directory(kept);
  // 0750 differs from the 0700 a created folder gets, so the loop can tell that an existing
  // folder's mode is left unchanged.
  fs::permissions(kept, fs::perms(0750));
  for (const auto& [folder, folder_mode] : {std::pair{made, 0700}, std::pair{kept, 0750}}) {
    SCOPED_TRACE(folder.string());
    const auto path = write_export_at(folder, "csv", "bytes", kNoon);
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(mode_of(*path), 0600);
    EXPECT_EQ(mode_of(folder), folder_mode);
  }
}

TEST(WriteExport, AnEmptyFileIsWrittenAsEmpty) {
  TempFolder temp("qv-write");
  const auto path = write_export_at(temp.path(), "csv", "", kNoon);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(fs::file_size(*path), 0u);
}

TEST(WriteExport, AClockBefore1970IsRefusedWithoutWriting) {
  TempFolder temp("qv-write");
  // Five seconds before the epoch; the call fails with the time library's own error text and
  // creates no file.
  const auto path = write_export_at(temp.path(), "csv", "x", Clock::time_point{seconds(-5)});
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error(), "second time provided was later than self");
  EXPECT_TRUE(names_in(temp.path()).empty());
}

// The final name taken by a folder makes the last step fail: nothing may be left behind.
TEST(WriteExport, AFailureLeavesNeitherAPartialFileNorATemporaryOne) {
  TempFolder temp("qv-write");
  // A non-empty folder already holds the final name, so the last step into place fails with
  // is_a_directory.
  fs::create_directories(temp.path() / "sales-1714566645.pdf" / "inside");
  // 100000 bytes of content, so a temporary file is written in full before the last step fails.
  const auto path = write_export_at(temp.path(), "pdf", std::string(100000, 'x'), kNoon);
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error(), std::make_error_code(std::errc::is_a_directory).message());
  // Only the blocking folder remains: the temporary file written before the failure is gone.
  EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"sales-1714566645.pdf"});
  EXPECT_TRUE(fs::is_directory(temp.path() / "sales-1714566645.pdf" / "inside"));
}

TEST(WriteExport, AFolderThatCannotBeMadeEndsWithTheSystemText) {
  TempFolder temp("qv-write");
  { std::ofstream(temp.path() / "file") << "x"; }
  const auto path = write_export_at(temp.path() / "file" / "exports", "csv", "x", kNoon);
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error(), std::make_error_code(std::errc::not_a_directory).message());
}

TEST(ExportFolder, IsBesideTheDatabaseFile) {
  // For /data/pos.db the export folder is /data/pos-exports, in the same folder as the database
  // file.
  EXPECT_EQ(export_folder("/data/pos.db"), fs::path("/data/pos-exports"));
}

}  // namespace
