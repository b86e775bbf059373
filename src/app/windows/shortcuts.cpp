#include "app/windows/shortcuts.h"

#include "app/message.h"
#include "app/orders/cart.h"
#include "app/orders/update_open_orders.h"
#include "app/orders/update_orders.h"

namespace {

using Task = ui::Task<Message>;

Task move_focus(const Message::KeyPressed& key) {
  return key.modifiers.shift ? ui::focus_previous<Message>() : ui::focus_next<Message>();
}

bool editor_open(const App& app) {
  return app.modifiers_line || app.void_dialog_order_id || app.split_dialog;
}

bool is_character(const Message::KeyPressed& key, std::string_view c) {
  return key.key == ui::Key::Character && key.character == c;
}

// Escape closes the first editor open, nothing else.
void close_first_editor(App& app) {
  if (app.modifiers_line)
    close_modifiers_editor(app);
  else if (app.void_dialog_order_id)
    close_void_dialog(app);
  else
    app.split_dialog.reset();
}

Task point_of_sale_key(App& app, const Message::KeyPressed& key) {
  if (is_character(key, "f") && key.modifiers.command())
    return ui::focus<Message>("menu-search-input");
  if (key.key == ui::Key::Escape) {
    // With nothing to close, Escape takes the keys back from the search box, so that "+" and
    // "-" reach the cart again; the search text stays.
    if (!editor_open(app))
      return app.auth_mode == AuthMode::SignedIn ? ui::clear_focus<Message>() : Task::none();
    close_first_editor(app);
    return Task::none();
  }
  if (editor_open(app)) return Task::none();
  if (key.key == ui::Key::Enter) return start_checkout(app);
  if (is_character(key, "-")) decrement_last_line(app);
  if (is_character(key, "+")) increment_last_line(app);
  return Task::none();
}

}  // namespace

ui::Task<Message> apply_shortcut(App& app, const Message::KeyPressed& key) {
  if (key.window != app.main_window) return Task::none();
  const bool tab = key.key == ui::Key::Tab;
  if (app.auth_mode == AuthMode::SignIn && tab) return move_focus(key);
  if (app.screen == Screen::Users && app.user_form_open)
    return tab ? move_focus(key) : Task::none();
  if (app.screen == Screen::Pos) return point_of_sale_key(app, key);
  return Task::none();
}
