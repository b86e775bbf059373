#include "app/update.h"

#include <variant>

#include "ui/task.h"

ui::Task<Message> update(App& app, Message message) {
  if (const auto* closed = std::get_if<Message::WindowClosed>(&message)) {
    if (closed->window == app.main_window) return ui::exit<Message>();
    if (app.customer_display_window == closed->window) app.customer_display_window.reset();
    if (app.kitchen_display_window == closed->window) app.kitchen_display_window.reset();
  }
  return ui::Task<Message>::none();
}
