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
// The least main window whose register shows or scrolls to every control; it fits the free
// area of a 1024 × 768 screen, frame and panel and all. Narrower, the strip of orders beside the
// 400 px order column is narrower than an order card's lines, which do not wrap.
inline constexpr int kMainWindowMinWidth = 800;
inline constexpr int kMainWindowMinHeight = 480;
inline constexpr int kCustomerDisplayWidth = 900;
inline constexpr int kCustomerDisplayHeight = 700;
inline constexpr int kKitchenDisplayWidth = 1100;
inline constexpr int kKitchenDisplayHeight = 750;

// A window of that size with the logo as its icon; the icon is dropped when it does not decode.
ui::WindowSettings window_settings(int width, int height);
// The main window's: 1280 × 800, made no smaller than its least size.
ui::WindowSettings main_window_settings();

// The new window's id at once, and the task that completes with Message::WindowOpened.
std::pair<ui::WindowId, ui::Task<Message>> open_display_window(int width, int height);

// Opens the main window under the id made at start-up.
ui::Task<Message> open_main_window(ui::WindowId id);

std::string title(const App& app, ui::WindowId window);

// Window-close events and the key listener, the same whatever the state.
ui::Subscription<Message> subscription(const App& app);

// Key presses no widget handled become Message::KeyPressed.
std::optional<Message> key_listener(const ui::KeyEvent& event);
