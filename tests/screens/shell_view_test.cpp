/*
 * Tests for the signed-in shell. They cover the navigation bar that navigation_bar builds from the
 * current user, the title of the current screen in the main window, and how view chooses content
 * by window id. The bar's labels are compared per role, and the bar is tied to update's
 * ScreenSelected handling so that a visible button always opens its screen. Other checks cover
 * each button's message and padding while busy, the bar's fonts and size, and its single logo
 * image.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/update.h"
#include "screens/shell.h"
#include "screens/view.h"
#include "view_test_support.h"

TEST(NavigationBarView, ButtonsByRoleWithTheCurrentScreenMarked) {
  struct Case {
    UserRole role;
    Screen screen;
    std::vector<std::string> labels;
  };
  // The current screen's label is prefixed with "● ". Staff get POS, Receipts and Shifts plus the
  // two display buttons and Sign out. Administrators also get Menu, Users, Report, Tables and
  // Settings.
  const Case cases[] = {
      {UserRole::Staff,
       Screen::Pos,
       {"● POS", "Receipts", "Shifts", "Customer", "Kitchen", "Sign out"}},
      {UserRole::Staff,
       Screen::Receipts,
       {"POS", "● Receipts", "Shifts", "Customer", "Kitchen", "Sign out"}},
      {UserRole::Admin,
       Screen::Settings,
       {"POS", "Receipts", "Shifts", "Menu", "Users", "Report", "Tables", "● Settings", "Customer",
        "Kitchen", "Sign out"}},
  };
  for (const Case& c : cases) {
    App app = signed_in_app(c.role, c.screen);
    EXPECT_EQ(button_labels(navigation_bar(app, *app.current_user)), c.labels);
  }
}

// The bar and the navigation share one rule: a role sees a screen's button exactly when
// selecting that screen opens it.
TEST(NavigationBarView, EachRoleSeesTheScreensItMayOpen) {
  for (UserRole role : {UserRole::Staff, UserRole::Admin}) {
    // Every role starts on Pos, which is why only the POS label carries the marker below.
    const App start = signed_in_app(role, Screen::Pos);
    const std::vector<std::string> labels =
        button_labels(navigation_bar(start, *start.current_user));
    for (Screen s : kScreens) {
      // Each screen is tried on a fresh copy of the start state, so one selection never affects
      // the next.
      App app = start;
      (void)update(app, Message::ScreenSelected{s});
      const std::string label = (s == Screen::Pos ? "● " : "") + std::string(screen_label(s));
      // A label must appear exactly once if selecting its screen opened it and never otherwise;
      // this also catches a duplicated button.
      EXPECT_EQ(std::ranges::count(labels, label), app.screen == s ? 1 : 0)
          << label << (role == UserRole::Staff ? " for staff" : " for an administrator");
    }
  }
}

TEST(NavigationBarView, EveryButtonSendsItsMessageAlsoWhileBusy) {
  App app = signed_in_app(UserRole::Admin, Screen::Pos);
  // Busy does not disable navigation: every check below runs with the busy flag set.
  app.busy = true;
  View root = view(app, app.main_window);
  const std::pair<const char*, Screen> screens[] = {
      {"● POS", Screen::Pos},     {"Receipts", Screen::Receipts}, {"Shifts", Screen::Shifts},
      {"Menu", Screen::Menu},     {"Users", Screen::Users},       {"Report", Screen::Report},
      {"Tables", Screen::Tables}, {"Settings", Screen::Settings}};
  for (const auto& [label, screen] : screens) {
    View b = button_node(root, label);
    EXPECT_EQ(b.press_message(), Message(Message::ScreenSelected{screen})) << label;
    // Screen buttons use 8 by 18 padding; the Kitchen button uses 8 by 10, and Sign out uses 8 by
    // 14.
    EXPECT_EQ(b.node().padding, ui::Padding(8, 18));
  }
  EXPECT_EQ(button_node(root, "Customer").press_message(),
            Message(Message::CustomerDisplayPressed{}));
  EXPECT_EQ(button_node(root, "Kitchen").press_message(),
            Message(Message::KitchenDisplayPressed{}));
  EXPECT_EQ(button_node(root, "Kitchen").node().padding, ui::Padding(8, 10));
  EXPECT_EQ(button_node(root, "Sign out").press_message(), Message(Message::SignOutPressed{}));
  EXPECT_EQ(button_node(root, "Sign out").node().padding, ui::Padding(8, 14));
}

TEST(NavigationBarView, BrandUserAndRoleInTheDefaultFont) {
  App app = signed_in_app(UserRole::Staff, Screen::Pos);
  // Lao is chosen, yet every text in the bar stays in the default font, so the bar is not
  // translated.
  app.language = Language::Lao;
  View root = navigation_bar(app, *app.current_user);
  EXPECT_EQ(text_node(root, "Quorvanta").node().text_size, 22.f);
  // The user's name and lowercase role, joined by a middle dot, are drawn small and without
  // wrapping.
  EXPECT_EQ(text_node(root, "Ann · staff").node().text_size, 12.f);
  EXPECT_FALSE(text_node(root, "Ann · staff").node().wrap);
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::Text))
    EXPECT_TRUE(t.node().font.is_default()) << t.content();
  auto logo = ui::find_all_by_kind(root, ui::Kind::Image);
  ASSERT_EQ(logo.size(), 1u);
  // The single logo image is 36 by 36 and carries its PNG bytes inline.
  EXPECT_EQ(logo[0].node().width, ui::Length(36));
  EXPECT_EQ(logo[0].node().height, ui::Length(36));
  ASSERT_TRUE(logo[0].node().png);
  EXPECT_GT(logo[0].node().png->size(), 8u);
}

TEST(ShellView, TitleOfTheCurrentScreen) {
  for (Screen s : kScreens) {
    if (s == Screen::Menu || s == Screen::Pos) continue;  // built: their own titles
    App app = signed_in_app(UserRole::Admin, s);
    View root = view(app, app.main_window);
    // Receipts and Shifts use their own titles; every other screen uses its screen_label as the
    // title.
    const std::string_view title = s == Screen::Receipts ? "Receipt History"
                                   : s == Screen::Shifts ? "Shift Reconciliation"
                                                         : screen_label(s);
    EXPECT_EQ(text_node(root, title).node().text_size, 28.f);
  }
  App menu = signed_in_app(UserRole::Admin, Screen::Menu);
  EXPECT_EQ(text_node(view(menu, menu.main_window), "Restaurant Menu").node().text_size, 28.f);
}

TEST(WindowView, PicksTheWindowByItsId) {
  App app = signed_in_app(UserRole::Admin, Screen::Pos);
  const ui::WindowId kitchen = ui::WindowId::unique();
  const ui::WindowId customer = ui::WindowId::unique();
  app.kitchen_display_window = kitchen;
  app.customer_display_window = customer;
  // Each display window id gets its own display content.
  EXPECT_TRUE(ui::find_by_text(view(app, kitchen), "KITCHEN DISPLAY"));
  EXPECT_TRUE(ui::find_by_text(view(app, customer), "Fresh food, prepared for you"));
  EXPECT_TRUE(ui::find_button(view(app, app.main_window), "Sign out"));
  // An id that is neither display gets the main window's content.
  EXPECT_TRUE(ui::find_button(view(app, ui::WindowId::unique()), "Sign out"));

  app.auth_mode = AuthMode::SignIn;
  app.current_user.reset();
  // Once signed out in sign-in mode, an unknown id gets the sign-in card instead of the shell.
  EXPECT_TRUE(ui::find_button(view(app, ui::WindowId::unique()), "Sign in"));
}
