#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "ui/query.h"

namespace {

namespace fs = std::filesystem;
using M = Message;

constexpr const char* kUnreadable =
    "error returned from database: (code: 14) unable to open database file";

class ReportReloadTest : public TempFolderTest {
 protected:
  // A first start again, on a folder emptied of the file before.
  Driver restaurant_anew() {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    return set_up_restaurant("correct horse");
  }
};

}  // namespace

// A report that failed to load shows its error until the next load starts; from then on the
// screen says it is loading, whichever way the load was started, until the report arrives.
TEST_F(ReportReloadTest, AFailedLoadsErrorGoesOnceTheNextLoadStarts) {
  struct Start {
    const char* what;
    std::function<void(Driver&)> start;
  };
  const std::vector<Start> starts = {
      {"Retry pressed", [](Driver& d) { d.click("Retry"); }},
      {"the screen opened again",
       [](Driver& d) {
         d.send(M::ScreenSelected{Screen::Pos});
         d.send(M::ScreenSelected{Screen::Report});
       }},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.what);
    Driver d = restaurant_anew();
    // A file in a folder that is not there cannot be opened.
    d.app().db_path = (dir_ / "gone" / "quorvanta.db").string();
    d.send(M::ScreenSelected{Screen::Report});
    ASSERT_FALSE(d.app().report);
    EXPECT_TRUE(ui::find_by_text(d.main_view(), kUnreadable));

    d.app().db_path = db_path();
    d.hold_replies();
    s.start(d);
    ASSERT_EQ(d.held(), 1u);
    EXPECT_FALSE(ui::find_by_text(d.main_view(), kUnreadable));
    EXPECT_TRUE(ui::find_by_text(d.main_view(), "Loading sales report…"));

    d.deliver();
    EXPECT_TRUE(d.app().report);
    EXPECT_FALSE(ui::find_by_text(d.main_view(), kUnreadable));
  }
}
