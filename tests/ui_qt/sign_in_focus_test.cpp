#include <string>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/update.h"
#include "events.h"
#include "main_window.h"

namespace {

// The program's handlers with the window's own operations kept and the work they start left
// unrun: the focus moves as the program moves it.
ui::Task<Message> handle_keeping_focus(App& app, Message m) {
  ui::Task<Message> task = update(app, std::move(m));
  ui::Task<Message> kept;
  for (const ui::Operation& o : task.operations())
    if (!std::holds_alternative<ui::op::Perform>(o) &&
        !std::holds_alternative<ui::op::OpenWindow>(o))
      kept = ui::Task<Message>::batch({std::move(kept), ui::Task<Message>::from(o)});
  app.busy = false;
  app.tasks_in_flight = 0;
  return kept;
}

QPushButton* button_reading(QWidget* window, const QString& text) {
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isVisible() && b->text() == text) return b;
  return nullptr;
}

// After a sign-out from any screen the cashier types their name straight away, as at start-up,
// and Tab takes them on to the password.
TEST(SignInFocus, AfterSignOutTheUsernameHasTheKeyboardAndTabGoesToThePassword) {
  for (Screen screen : {Screen::Pos, Screen::Receipts, Screen::Settings}) {
    MainWindow main(admin_on(screen), handle_keeping_focus);
    QWidget* window = main.window();
    window->activateWindow();
    QPushButton* sign_out = button_reading(window, "Sign out");
    ASSERT_NE(sign_out, nullptr);
    sign_out->setFocus();
    click(sign_out);
    settle();
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr) << "no input has the keyboard";
    EXPECT_EQ(focused->placeholderText().toStdString(), "Username");
    EXPECT_EQ(focused->echoMode(), QLineEdit::Normal);
    QWidget* next = focused->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    auto* password = qobject_cast<QLineEdit*>(next);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  }
}

}  // namespace
