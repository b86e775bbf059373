#include "app/windows/windows.h"

#include "app/message.h"
#include "embedded.h"

namespace {

Message window_opened(ui::WindowId) {
  return Message::WindowOpened{};
}

}  // namespace

ui::WindowSettings window_settings(int width, int height) {
  auto logo = resources::logo_png();
  return ui::WindowSettings{.width = width,
                            .height = height,
                            .icon_png = std::vector<unsigned char>(logo.begin(), logo.end())};
}

ui::WindowSettings main_window_settings() {
  ui::WindowSettings settings = window_settings(kMainWindowWidth, kMainWindowHeight);
  settings.min_width = kMainWindowMinWidth;
  settings.min_height = kMainWindowMinHeight;
  return settings;
}

std::pair<ui::WindowId, ui::Task<Message>> open_display_window(int width, int height) {
  return ui::open_window<Message>(window_settings(width, height), window_opened);
}

ui::Task<Message> open_main_window(ui::WindowId id) {
  return ui::open_window<Message>(id, main_window_settings(), window_opened);
}

std::string title(const App& app, ui::WindowId window) {
  if (app.kitchen_display_window == window) return "Kitchen Display — Quorvanta";
  if (app.customer_display_window == window) return "Customer Display — Quorvanta";
  return "Quorvanta — Cashier";
}

ui::Subscription<Message> subscription(const App&) {
  return ui::Subscription<Message>::batch({
      ui::on_window_closed<Message>([](ui::WindowId id) { return Message::WindowClosed{id}; }),
      ui::on_key_press<Message>(key_listener),
  });
}

std::optional<Message> key_listener(const ui::KeyEvent& event) {
  if (event.captured) return std::nullopt;
  return Message::KeyPressed{event.key, event.text, event.modifiers, event.window};
}
