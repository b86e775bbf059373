/*
 * Handles window-area messages: opening the customer and kitchen displays, closing windows, and
 * key presses. Both display handlers share show_display, which keeps at most one window of each
 * kind through the optional id held in App. WindowClosed clears that id so that a later press
 * opens a new window. Closing the main window exits the program.
 */
#include "app/update/windows.h"

#include <optional>
#include <utility>

#include "app/shortcuts.h"
#include "app/update/route.h"
#include "app/windows.h"

namespace {

using Task = ui::Task<Message>;

// At most one window of each kind: a second press only brings the open one to the front.
Task show_display(std::optional<ui::WindowId>& window, int width, int height) {
  if (window) return ui::gain_focus_window<Message>(*window);
  // The id is stored as soon as the open task is made, so a press that arrives before the window
  // appears only asks for focus.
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

ui::Task<Message> update_windows(App& app, Message message) {
  return visit_area<Area::Windows>(std::move(message),
                                   [&](auto kind) { return on(app, std::move(kind)); });
}
