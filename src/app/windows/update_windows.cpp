#include "app/windows/update_windows.h"

#include <optional>
#include <utility>
#include <variant>

#include "app/message.h"
#include "app/windows/shortcuts.h"
#include "app/windows/windows.h"

namespace {

using Task = ui::Task<Message>;

// At most one window of each kind: a second press only brings the open one to the front.
Task show_display(std::optional<ui::WindowId>& window, int width, int height) {
  if (window) return ui::gain_focus_window<Message>(*window);
  auto [id, open] = open_display_window(width, height);
  window = id;
  return std::move(open);
}

Task on(App& app, Message::CustomerDisplayPressed) {
  return show_display(app.customer_display_window, kCustomerDisplayWidth, kCustomerDisplayHeight);
}
Task on(App& app, Message::KitchenDisplayPressed) {
  return show_display(app.kitchen_display_window, kKitchenDisplayWidth, kKitchenDisplayHeight);
}

// The window's id was known when its opening started, so its completion changes nothing.
Task on(App&, Message::WindowOpened) {
  return Task::none();
}

Task on(App& app, Message::WindowClosed m) {
  if (m.window == app.main_window) return ui::exit<Message>();
  if (app.customer_display_window == m.window) app.customer_display_window.reset();
  if (app.kitchen_display_window == m.window) app.kitchen_display_window.reset();
  return Task::none();
}

Task on(App& app, Message::KeyPressed m) {
  return apply_shortcut(app, m);
}

}  // namespace

ui::Task<Message> update_windows(App& app, WindowsMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}
