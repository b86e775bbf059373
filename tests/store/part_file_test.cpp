#include "files/part_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "in_child.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class PartFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  // A part file as the program makes it, left in place as a crash leaves it.
  fs::path left_part() {
    auto part = PartFile::make_beside(target_, 0600);
    EXPECT_TRUE(part) << part.error();
    if (!part) return {};
    EXPECT_TRUE(part->write("bytes"));
    fs::path path = part->path();
    EXPECT_TRUE(part->rename_over(path));  // counts as put in place: it stays
    return path;
  }
  std::optional<std::string> target_of(const fs::path& p) const {
    return own_part_target(dir_, p.filename().string());
  }

  TempFolder folder_{"qv-part"};
  fs::path dir_ = folder_.path();
  fs::path target_ = dir_ / "quorvanta.db";
};

TEST_F(PartFileTest, AFileMadeBesideItsTargetIsNamedWithItsOwnNumberAndOfTheModeGiven) {
  const fs::path made = left_part();
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(made.filename().string(), "quorvanta.db." + std::to_string(st.st_ino) + ".part");
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(target_of(made), "quorvanta.db");
}

// Only the file the program made under a name counts as its part file; whatever else has such
// a name, or the names part files had before, is someone else's.
TEST_F(PartFileTest, OnlyTheFileMadeUnderItsNameIsTheProgramsOwn) {
  const struct {
    const char* name;
    std::function<fs::path(const fs::path& made)> arrange;
  } cases[] = {
      {"a copy under the name of the file made",
       [&](const fs::path& made) {
         fs::copy_file(made, dir_ / "copy");
         fs::rename(dir_ / "copy", made);
         return made;
       }},
      {"the file made, with a second name",
       [&](const fs::path& made) {
         fs::create_hard_link(made, dir_ / "mine.db");
         return made;
       }},
      {"a link to the file made",
       [&](const fs::path& made) {
         const fs::path link = fs::path(target_) += ".1.part";
         fs::create_symlink(made, link);
         return link;
       }},
      {"a folder of such a name",
       [&](const fs::path& made) {
         fs::remove(made);
         fs::create_directory(made);
         return made;
       }},
      {"the name parts had before",
       [&](const fs::path&) {
         const fs::path old = fs::path(target_) += ".part";
         std::ofstream(old) << "bytes";
         return old;
       }},
      {"the name with a number written otherwise",
       [&](const fs::path& made) {
         const fs::path padded = fs::path(target_) +=
             ".0" + made.stem().extension().string().substr(1) + ".part";
         fs::rename(made, padded);
         return padded;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    const fs::path made = left_part();
    ASSERT_EQ(target_of(made), "quorvanta.db");
    EXPECT_EQ(target_of(c.arrange(made)), std::nullopt);
  }
}

// The file made by someone else's account is not this user's program's.
TEST_F(PartFileTest, AFileOfAnotherUserIsNotTheProgramsOwn) {
  const fs::path made = left_part();
  if (geteuid() != 0) GTEST_SKIP() << "only root gives a file away";
  ASSERT_EQ(::chown(made.c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(target_of(made), std::nullopt);
}

}  // namespace
