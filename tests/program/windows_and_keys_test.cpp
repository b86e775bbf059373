/*
 * Drives the display windows and key presses through a signed-in Driver. The customer display
 * opened at sign-in can be closed and reopened, and a second press raises it instead of opening
 * another. Closing the main window exits, and Tab moves the focus only on the sign-in card and in
 * the open user form. Each check counts the operations the Driver has recorded.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <variant>

#include "restaurant_fixture.h"

namespace {

using M = Message;

// The display windows, the main window's close and the keys the windows take.
class WindowsAndKeysTest : public RestaurantTest {};

TEST_F(WindowsAndKeysTest, DisplayButtonsOpenOnceThenBringToTheFront) {
  Driver d = set_up_restaurant();
  const ui::WindowId customer = *d.app().customer_display_window;
  d.close_window(customer);
  EXPECT_FALSE(d.app().customer_display_window);

  d.send(M::CustomerDisplayPressed{});
  ASSERT_TRUE(d.app().customer_display_window);
  const ui::WindowId reopened = *d.app().customer_display_window;
  // A reopened display gets a new id, and the second press only raises it, with a single focus
  // operation.
  EXPECT_NE(reopened, customer);
  d.send(M::CustomerDisplayPressed{});
  EXPECT_EQ(d.app().customer_display_window, reopened);
  auto raised = d.operations_of<ui::op::GainFocus>();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].id, reopened);

  d.send(M::KitchenDisplayPressed{});
  ASSERT_TRUE(d.app().kitchen_display_window);
  auto opened = d.operations_of<ui::op::OpenWindow>();
  EXPECT_EQ(opened.back().settings.width, 1100);
  EXPECT_EQ(opened.back().settings.height, 750);
  // The main window, the customer display and the kitchen display.
  EXPECT_EQ(d.open_windows().size(), 3u);

  // Closing the kitchen display forgets only its id; an unknown id changes nothing.
  d.close_window(*d.app().kitchen_display_window);
  EXPECT_FALSE(d.app().kitchen_display_window);
  EXPECT_EQ(d.app().customer_display_window, reopened);
  const App before = d.app();
  d.send(M::WindowClosed{ui::WindowId::unique()});
  EXPECT_EQ(d.app(), before);
  EXPECT_FALSE(d.exited());
}

TEST_F(WindowsAndKeysTest, ClosingTheMainWindowEndsTheProgramWithDisplaysOpen) {
  Driver d = set_up_restaurant();
  d.send(M::KitchenDisplayPressed{});
  ASSERT_TRUE(d.app().customer_display_window);
  // The task holds only the exit, with no close for the display windows.
  ui::Task<Message> t = d.send_only(M::WindowClosed{d.app().main_window});
  ASSERT_EQ(t.operations().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ui::op::Exit>(t.operations()[0]));
}

TEST_F(WindowsAndKeysTest, TabMovesTheFocusOnTheSignInCardAndInTheOpenUserForm) {
  set_up_restaurant();
  Driver d = start();
  d.press(ui::Key::Tab);
  d.press(ui::Key::Tab, ui::Modifiers{.shift = true});
  ASSERT_EQ(d.operations().size(), 3u);  // the main window's open, then the two moves
  EXPECT_TRUE(std::holds_alternative<ui::op::FocusNext>(d.operations()[1]));
  EXPECT_TRUE(std::holds_alternative<ui::op::FocusPrevious>(d.operations()[2]));

  // Keys in another window, and other keys on the card, do nothing.
  d.press_in(ui::WindowId::unique(), ui::Key::Tab);
  d.press(ui::Key::Escape);
  // Neither the Tab in an unknown window nor Escape added an operation.
  EXPECT_EQ(d.operations().size(), 3u);

  sign_in(d, "admin", kPassword);
  d.send(M::ScreenSelected{Screen::Users});
  const size_t before = d.operations().size();
  d.press(ui::Key::Tab);  // the form is closed
  EXPECT_EQ(d.operations().size(), before);
  d.send(M::NewUserPressed{});
  d.press(ui::Key::Tab, ui::Modifiers{.shift = true});
  d.press(ui::Key::Enter);
  // Only the Shift-Tab added an operation; Enter on the open form added none to this list.
  ASSERT_EQ(d.operations().size(), before + 1);
  EXPECT_TRUE(std::holds_alternative<ui::op::FocusPrevious>(d.operations().back()));
}

TEST_F(WindowsAndKeysTest, TabOnTheSetupCardDoesNothing) {
  Driver d = start();
  ASSERT_EQ(d.app().auth_mode, AuthMode::Setup);
  d.press(ui::Key::Tab);
  // Only the main window's open is recorded, so the setup card takes no Tab.
  EXPECT_EQ(d.operations().size(), 1u);
}

}  // namespace
