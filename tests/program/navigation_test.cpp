#include <gtest/gtest.h>

#include <cstddef>

#include "restaurant_fixture.h"

namespace {

using M = Message;

// Who reaches which screen, and what opening one starts.
class NavigationTest : public RestaurantTest {};

TEST_F(NavigationTest, StaffReachOnlyTheirScreens) {
  Driver admin = set_up_restaurant();
  add_staff("kham");
  Driver d = start();
  sign_in(d, "kham", kPassword);
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
  for (Screen s : {Screen::Menu, Screen::Users, Screen::Report, Screen::Tables, Screen::Settings}) {
    const App before = d.app();
    d.send(M::ScreenSelected{s});
    EXPECT_EQ(d.app(), before) << screen_label(s);
  }
  for (Screen s : {Screen::Receipts, Screen::Shifts, Screen::Pos}) {
    d.send(M::ScreenSelected{s});
    EXPECT_EQ(d.app().screen, s);
  }
  // Nor can staff save accounts or open another's for editing.
  d.send(M::EditUserPressed{*admin.app().current_user});
  EXPECT_FALSE(d.app().user_form_open);
  d.send(M::NewUserPressed{});
  d.send(M::UserFormNameChanged{"Sneaky"});
  EXPECT_TRUE(d.send_only(M::UserFormSubmitted{}).is_none());
  EXPECT_FALSE(d.app().busy);

  // Nobody signed in: navigation does nothing at all.
  Driver out = start();
  const App before = out.app();
  out.send(M::ScreenSelected{Screen::Receipts});
  EXPECT_EQ(out.app(), before);
}

TEST_F(NavigationTest, AdministratorReachesEveryScreenAndNavigationResetsTheMenuFilters) {
  Driver d = set_up_restaurant();
  for (Screen s : kScreens) {
    d.app().menu_search = "lap";
    d.app().category_filter = "Drinks";
    d.send(M::ScreenSelected{s});
    EXPECT_EQ(d.app().screen, s) << screen_label(s);
    EXPECT_TRUE(d.app().menu_search.empty());
    EXPECT_EQ(d.app().category_filter, "All");
    EXPECT_FALSE(d.app().busy) << screen_label(s);
  }
}

// What each screen loads when it opens: only the lists it shows.
TEST_F(NavigationTest, OpeningAScreenStartsItsOwnLoad) {
  struct Case {
    Screen screen;
    size_t loaded_tag;  // kMessageKinds: nothing is loaded
  };
  const Case cases[] = {
      {Screen::Pos, kMessageKinds},
      {Screen::Menu, kMessageKinds},
      {Screen::Settings, kMessageKinds},
      {Screen::Users, message_tag<M::UsersLoaded>()},
      {Screen::Tables, message_tag<M::TablesLoaded>()},
  };
  Driver d = set_up_restaurant();
  for (const Case& c : cases) {
    const size_t before = d.handled().size();
    d.send(M::ScreenSelected{c.screen});
    EXPECT_FALSE(d.app().busy) << screen_label(c.screen);
    const auto& seen = d.handled();
    if (c.loaded_tag == kMessageKinds) {
      EXPECT_EQ(seen.size(), before + 1) << screen_label(c.screen);
    } else {
      ASSERT_EQ(seen.size(), before + 2) << screen_label(c.screen);
      EXPECT_EQ(seen.back().index(), c.loaded_tag) << screen_label(c.screen);
    }
  }
}

TEST_F(NavigationTest, NavigatingToUsersLoadsThemEvenWhileBusy) {
  Driver d = set_up_restaurant();
  d.app().busy = true;
  ui::Task<Message> load = d.send_only(M::ScreenSelected{Screen::Users});
  EXPECT_FALSE(load.is_none());
  EXPECT_EQ(d.app().screen, Screen::Users);
}

}  // namespace
