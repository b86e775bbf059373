/*
 * Checks the window helpers and how update handles window events. Titles are chosen by which
 * display id the App currently holds. The open-window tasks are checked for the main window and
 * the display windows. The key listener turns key events no widget handled into KeyPressed
 * messages, and the subscription forwards closes and uncaptured keys. A display window's id is
 * known before its open task runs, so the App can store it at once, and closing the main window
 * ends the program.
 */
#include "app/windows/windows.h"

#include <gtest/gtest.h>

#include "app/message.h"
#include "app/state.h"
#include "app/update.h"
#include "embedded.h"

namespace {

// Expects exactly one operation and returns it as an OpenWindow; std::get throws if it is another
// kind, and at() throws if the task holds none.
const ui::op::OpenWindow& only_open(const ui::Task<Message>& task) {
  EXPECT_EQ(task.operations().size(), 1u);
  return std::get<ui::op::OpenWindow>(task.operations().at(0));
}

// Builds a key event for one window; captured marks an event a widget already handled.
ui::KeyEvent key(ui::Key k, ui::WindowId window, bool captured = false, std::string text = {}) {
  ui::KeyEvent e;
  e.key = k;
  e.text = std::move(text);
  e.window = window;
  e.captured = captured;
  return e;
}

}  // namespace

TEST(Title, PicksTheWindowsRoleByItsId) {
  App app;
  EXPECT_EQ(title(app, app.main_window), "Quorvanta — Cashier");

  auto [kitchen, open_kitchen] = open_display_window(kKitchenDisplayWidth, kKitchenDisplayHeight);
  app.kitchen_display_window = kitchen;
  auto customer = ui::WindowId::unique();
  app.customer_display_window = customer;
  EXPECT_EQ(title(app, kitchen), "Kitchen Display — Quorvanta");
  EXPECT_EQ(title(app, customer), "Customer Display — Quorvanta");
  EXPECT_EQ(title(app, app.main_window), "Quorvanta — Cashier");
  // Any id that is not a stored display id gets the cashier title, including an id the App has
  // never seen.
  EXPECT_EQ(title(app, ui::WindowId::unique()), "Quorvanta — Cashier");

  // Closed and opened again: a new id with the same title.
  app.kitchen_display_window.reset();
  // The title follows the ids the App holds, not the id itself, so once the kitchen id is cleared
  // the old id gets the cashier title.
  EXPECT_EQ(title(app, kitchen), "Quorvanta — Cashier");
  auto reopened = open_display_window(kKitchenDisplayWidth, kKitchenDisplayHeight).first;
  // Each call makes a fresh id, so a reopened display has a different id from the closed one.
  EXPECT_NE(reopened, kitchen);
  app.kitchen_display_window = reopened;
  EXPECT_EQ(title(app, reopened), "Kitchen Display — Quorvanta");
}

TEST(OpenDisplayWindow, IdKnownAtOnceLogoIconAndOpenedMessage) {
  auto [id, task] = open_display_window(kCustomerDisplayWidth, kCustomerDisplayHeight);
  const auto& open = only_open(task);
  EXPECT_EQ(open.id, id);
  EXPECT_EQ(open.settings.width, 900);
  EXPECT_EQ(open.settings.height, 700);
  auto logo = resources::logo_png();
  // The window icon is the embedded logo PNG, byte for byte.
  EXPECT_EQ(open.settings.icon_png, std::vector<unsigned char>(logo.begin(), logo.end()));
  ASSERT_TRUE(open.on_opened);
  // on_opened returns a std::any that must hold a Message, here WindowOpened.
  const auto opened = std::any_cast<Message>(open.on_opened(id));
  EXPECT_TRUE(std::holds_alternative<Message::WindowOpened>(opened));
}

TEST(OpenMainWindow, UnderTheStartUpIdAt1280By800) {
  App app;
  auto task = open_main_window(app.main_window);
  const auto& open = only_open(task);
  EXPECT_EQ(open.id, app.main_window);
  EXPECT_EQ(open.settings.width, 1280);
  EXPECT_EQ(open.settings.height, 800);
  EXPECT_FALSE(open.settings.icon_png.empty());
}

TEST(KeyListener, OnlyPressesNoWidgetHandled) {
  auto window = ui::WindowId::unique();
  // An event a widget captured yields no message.
  EXPECT_EQ(key_listener(key(ui::Key::Enter, window, /*captured=*/true)), std::nullopt);

  auto enter = key_listener(key(ui::Key::Enter, window));
  ASSERT_TRUE(enter);
  EXPECT_EQ(*enter, Message(Message::KeyPressed{ui::Key::Enter, "", {}, window}));

  // Character keys carry their text, and both modifiers pass through unchanged.
  ui::KeyEvent shifted = key(ui::Key::Character, window, false, std::string(1, 'F'));
  shifted.modifiers.shift = true;
  shifted.modifiers.ctrl = true;
  auto f = key_listener(shifted);
  ASSERT_TRUE(f);
  const auto& pressed = std::get<Message::KeyPressed>(*f);
  EXPECT_EQ(pressed.character, "F");
  EXPECT_TRUE(pressed.modifiers.shift && pressed.modifiers.ctrl);
  EXPECT_EQ(pressed.window, window);
}

TEST(Subscription, WindowClosesAndUncapturedKeysWhateverTheState) {
  App app;
  auto display = ui::WindowId::unique();
  // Both busy and idle states are run to show that the subscription does not depend on busy.
  for (bool busy : {true, false}) {
    app.busy = busy;
    auto subs = subscription(app);
    EXPECT_EQ(subs.window_closed_messages(display),
              std::vector<Message>{Message::WindowClosed{display}});
    // Captured keys are filtered in the subscription as well, so they give no message.
    EXPECT_TRUE(subs.key_messages(key(ui::Key::Escape, display, true)).empty());
    EXPECT_EQ(subs.key_messages(key(ui::Key::Escape, display)).size(), 1u);
  }
}

TEST(WindowEvents, OpenedChangesNothingClosingTheMainWindowEndsTheProgram) {
  App app;
  app.customer_display_window = ui::WindowId::unique();
  app.kitchen_display_window = ui::WindowId::unique();
  const App before = app;
  // WindowOpened does nothing: no task and an unchanged App.
  EXPECT_TRUE(update(app, Message::WindowOpened{}).is_none());
  EXPECT_EQ(app, before);

  // Closing a display clears only that display's id.
  EXPECT_TRUE(update(app, Message::WindowClosed{*before.kitchen_display_window}).is_none());
  EXPECT_EQ(app.kitchen_display_window, std::nullopt);
  EXPECT_EQ(app.customer_display_window, before.customer_display_window);

  // Closing the main window yields a task with a single Exit operation.
  auto end = update(app, Message::WindowClosed{app.main_window});
  ASSERT_EQ(end.operations().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ui::op::Exit>(end.operations()[0]));
}
