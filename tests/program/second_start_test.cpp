#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "database/access/statement.h"
#include "restaurant_fixture.h"
#include "ui/query.h"

namespace {

namespace fs = std::filesystem;

// A start on a file another copy of the program holds.
class SecondStartTest : public RestaurantTest {};

// One program per data file: a second start on the file opens no connection and says why,
// until the first has ended.
TEST_F(SecondStartTest, ASecondStartOnTheSameFileStaysOnTheLoadingCard) {
  auto first = std::make_unique<Driver>(set_up_restaurant());
  const std::string bytes = bytes_of(db_path());
  {
    Driver second(loading_app());
    second.boot();
    EXPECT_EQ(second.app().auth_mode, AuthMode::Loading);
    const std::string error = "Database error: Another copy of Quorvanta is using " + db_path();
    EXPECT_EQ(failure_text(second.app().auth_error), error);
    auto shown = ui::texts(second.main_view());
    EXPECT_NE(std::ranges::find(shown, error), shown.end());
    EXPECT_FALSE(second.app().data_file_lock);
  }
  EXPECT_TRUE(bytes_of(db_path()) == bytes);
  EXPECT_EQ(fs::file_size(db_path() + ".lock"), 0u);
  first.reset();
  Driver again = start();
  EXPECT_EQ(again.app().auth_mode, AuthMode::SignIn) << failure_text(again.app().auth_error);
}

// Counts the files SQLite opens while it lives, standing in front of the default layer and
// handing it every call.
class CountedOpens {
 public:
  CountedOpens() {
    base_ = sqlite3_vfs_find(nullptr);
    layer_.vfs = *base_;
    layer_.vfs.zName = "counted_opens";
    layer_.vfs.pNext = nullptr;
    layer_.vfs.xOpen = &Layer::open;
    layer_.base = base_;
    sqlite3_vfs_register(&layer_.vfs, 1);
  }
  ~CountedOpens() {
    sqlite3_vfs_unregister(&layer_.vfs);
    sqlite3_vfs_register(base_, 1);
  }
  CountedOpens(const CountedOpens&) = delete;
  CountedOpens& operator=(const CountedOpens&) = delete;
  int count() const { return layer_.opens; }

 private:
  // The copy of the default layer comes first, so SQLite's pointer to it is one to this.
  struct Layer {
    sqlite3_vfs vfs;
    sqlite3_vfs* base = nullptr;
    int opens = 0;
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* out_flags) {
      auto* self = reinterpret_cast<Layer*>(vfs);
      ++self->opens;
      return self->base->xOpen(self->base, name, file, flags, out_flags);
    }
  };
  sqlite3_vfs* base_ = nullptr;
  Layer layer_;
};

// The lock decides before the file is opened: while another program holds SQLite's own lock
// on the file, a second start is refused at once, with none of SQLite's busy waits.
TEST_F(SecondStartTest, ASecondStartIsRefusedBeforeItOpensTheDatabase) {
  Driver first = set_up_restaurant();
  db::Connection other = open();
  ASSERT_TRUE(db::execute(other, "BEGIN EXCLUSIVE"));
  CountedOpens opens;
  Driver second(loading_app());
  second.boot();
  EXPECT_EQ(failure_text(second.app().auth_error),
            "Database error: Another copy of Quorvanta is using " + db_path());
  EXPECT_EQ(opens.count(), 0) << "the refused start opened the database";
}

// A second start through a link to the file, a hard link or another spelling of its path is
// refused with the path it was given, and so is one after the lock file beside the database
// was deleted; the first keeps the file.
TEST_F(SecondStartTest, ASecondStartByAnyPathToTheFileStaysOnTheLoadingCard) {
  auto first = std::make_unique<Driver>(set_up_restaurant());
  for (const char* folder : {"linked", "hard", "sub"}) fs::create_directory(dir_ / folder);
  fs::create_symlink(db_path(), dir_ / "linked" / "quorvanta.db");
  fs::create_hard_link(db_path(), dir_ / "hard" / "quorvanta.db");
  const struct {
    const char* name;
    fs::path path;
  } cases[] = {
      {"symbolic link", dir_ / "linked" / "quorvanta.db"},
      {"hard link", dir_ / "hard" / "quorvanta.db"},
      {"path through ..", dir_ / "sub" / ".." / "quorvanta.db"},
      {"lock file deleted", db_path()},
  };
  const std::string bytes = bytes_of(db_path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path == db_path()) fs::remove(db_path() + ".lock");
    Driver second(loading_app_at(c.path.string()));
    second.boot();
    EXPECT_EQ(second.app().auth_mode, AuthMode::Loading);
    EXPECT_EQ(failure_text(second.app().auth_error),
              "Database error: Another copy of Quorvanta is using " + c.path.string());
  }
  EXPECT_TRUE(bytes_of(db_path()) == bytes);
  EXPECT_EQ(first->app().db_path, db_path());
}

}  // namespace
