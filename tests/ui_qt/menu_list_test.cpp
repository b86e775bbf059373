// The menu screen's list stays where the user scrolled it while the item form opens over it
// and closes again: editing the 120th item must not send the list back to its top.

#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollBar>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/update.h"
#include "app/windows/windows.h"
#include "application.h"
#include "events.h"
#include "screens/view.h"
#include "ui/qt/lazy_rows.h"
#include "ui/qt/program.h"

namespace {

void pump() {
  for (int i = 0; i < 10; ++i) settle();
}

TEST(MenuList, KeepsItsWidgetsAndItsPlaceWhileTheItemFormOpensAndCloses) {
  test_application();
  App app = admin_on(Screen::Menu, Language::English);
  app.menu_items = sample_menu(200);
  const MenuItem chosen = app.menu_items[120];
  const ui::WindowId id = app.main_window;
  ui::qt::Program<App, Message> program(std::move(app), update, view, title, subscription);
  program.start(id, window_settings(kMainWindowWidth, kMainWindowHeight),
                ui::Task<Message>::none());
  pump();
  QWidget* window = program.runtime().window(id);
  QPointer<ui::qt::LazyRows> list = window->findChild<ui::qt::LazyRows*>();
  ASSERT_NE(list, nullptr);
  QScrollBar* bar = list->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  pump();
  const int scrolled = bar->value();
  ASSERT_GT(scrolled, 0);

  for (Message m :
       {Message(Message::EditMenuItemPressed{chosen}), Message(Message::MenuItemFormCancelled{})}) {
    const bool opens = std::holds_alternative<Message::EditMenuItemPressed>(m);
    program.send(std::move(m));
    pump();
    EXPECT_EQ(program.state().menu_item_form.has_value(), opens);
    ASSERT_FALSE(list.isNull()) << "the list was made again";
    EXPECT_EQ(window->findChild<ui::qt::LazyRows*>(), list.data());
    EXPECT_EQ(bar->value(), scrolled);
  }
  EXPECT_FALSE(program.state().menu_item_form);
}

}  // namespace
