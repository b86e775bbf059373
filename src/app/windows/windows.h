#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/window.h"

inline constexpr int kMainWindowWidth = 1280;
inline constexpr int kMainWindowHeight = 800;
inline constexpr int kCustomerDisplayWidth = 900;
inline constexpr int kCustomerDisplayHeight = 700;
inline constexpr int kKitchenDisplayWidth = 1100;
inline constexpr int kKitchenDisplayHeight = 750;

// A window of that size with the logo as its icon; the icon is dropped when it does not decode.
ui::WindowSettings window_settings(int width, int height);

// The new window's id at once, and the task that completes with Message::WindowOpened.
std::pair<ui::WindowId, ui::Task<Message>> open_display_window(int width, int height);

// Opens the main window under the id made at start-up.
ui::Task<Message> open_main_window(ui::WindowId id);

std::string title(const App& app, ui::WindowId window);

// Window-close events and the key listener, the same whatever the state.
ui::Subscription<Message> subscription(const App& app);

// Key presses no widget handled become Message::KeyPressed.
std::optional<Message> key_listener(const ui::KeyEvent& event);
