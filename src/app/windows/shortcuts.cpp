#include "app/windows/shortcuts.h"

namespace {

using Task = ui::Task<Message>;

Task move_focus(const Message::KeyPressed& key) {
  return key.modifiers.shift ? ui::focus_previous<Message>() : ui::focus_next<Message>();
}

}  // namespace

ui::Task<Message> apply_shortcut(App& app, const Message::KeyPressed& key) {
  if (key.window != app.main_window) return Task::none();
  const bool tab = key.key == ui::Key::Tab;
  if (app.auth_mode == AuthMode::SignIn && tab) return move_focus(key);
  if (app.screen == Screen::Users && app.user_form_open)
    return tab ? move_focus(key) : Task::none();
  return Task::none();
}
