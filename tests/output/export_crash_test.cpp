#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/write.h"
#include "folder_names.h"
#include "killed_run.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::chrono::system_clock::time_point kNoon{std::chrono::seconds(1714566645)};

// A file of the program's making for `target`, named as its part files are after a crash.
fs::path own_part_for(const fs::path& folder, const std::string& target) {
  const fs::path first = folder / "being-made";
  { std::ofstream(first) << "part"; }
  struct stat st {};
  EXPECT_EQ(::stat(first.c_str(), &st), 0);
  const fs::path part = folder / (target + "." + std::to_string(st.st_ino) + ".part");
  fs::rename(first, part);
  return part;
}

}  // namespace

// An export killed with kill -9 before its rename leaves a part file; the clean-up after the
// crash removes it, and only the program's own part files of an export.
TEST(ExportCrash, TheCleanUpRemovesWhatAKilledExportLeftAndNothingElse) {
  TempFolder temp("qv-export-crash");
  const fs::path folder = temp.path() / "exports";
  ASSERT_TRUE(write_export_at(folder, "csv", "kept", kNoon - std::chrono::seconds(1)));
  const std::vector<std::string> before = names_in(folder);
  bool seen = false;
  for (int attempt = 0; attempt < 5 && !seen; ++attempt)
    seen = killed_once(
        [&] { (void)write_export_at(folder, "pdf", std::string(64 << 20, 'x'), kNoon); },
        [&] { return names_in(folder).size() > before.size(); });
  ASSERT_TRUE(seen) << "every export ended before its part file was seen";
  ASSERT_GT(names_in(folder).size(), before.size());

  const fs::path other = own_part_for(folder, "notes.txt");
  { std::ofstream(folder / "sales-1714566645.pdf.12.part") << "a user's"; }
  std::vector<std::string> kept = {other.filename().string(), "sales-1714566644.csv",
                                   "sales-1714566645.pdf.12.part"};
  std::ranges::sort(kept);
  remove_left_exports(folder);
  EXPECT_EQ(names_in(folder), kept);
}
