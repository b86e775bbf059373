#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/node.h"
#include "ui/window.h"

namespace ui {

enum class Key {
  Character,  // see KeyEvent::text
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Space,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Home,
  End,
  PageUp,
  PageDown,
  Other,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool logo = false;
  // The platform's shortcut modifier (Control here, Command on macOS, where the toolkit
  // reports Command as Control).
  bool command() const { return ctrl; }
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct KeyEvent {
  Key key = Key::Other;
  std::string text;  // the logical character for Key::Character, e.g. "+", "f", "F"
  Modifiers modifiers;
  bool captured = false;  // a widget already handled the press
  WindowId window = WindowId::unique();
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The listeners a subscription holds, type-erased for the toolkit side.
struct Listeners {
  std::vector<std::function<ErasedMessage(WindowId)>> window_closed;
  std::vector<std::function<ErasedMessage(const KeyEvent&)>> key_pressed;  // empty any: none

  std::vector<ErasedMessage> on_window_closed(WindowId id) const;
  std::vector<ErasedMessage> on_key_pressed(const KeyEvent& e) const;
};

template <class Msg>
class Subscription {
 public:
  static Subscription none() { return {}; }
  static Subscription batch(std::vector<Subscription> subs) {
    Subscription out;
    for (auto& s : subs) {
      for (auto& f : s.listeners_.window_closed)
        out.listeners_.window_closed.push_back(std::move(f));
      for (auto& f : s.listeners_.key_pressed) out.listeners_.key_pressed.push_back(std::move(f));
    }
    return out;
  }
  static Subscription window_closed(std::function<Msg(WindowId)> f) {
    Subscription s;
    s.listeners_.window_closed.push_back(
        [f = std::move(f)](WindowId id) { return ErasedMessage(f(id)); });
    return s;
  }
  static Subscription key_pressed(std::function<std::optional<Msg>(KeyEvent)> f) {
    Subscription s;
    s.listeners_.key_pressed.push_back([f = std::move(f)](const KeyEvent& e) {
      std::optional<Msg> m = f(e);
      return m ? ErasedMessage(std::move(*m)) : ErasedMessage();
    });
    return s;
  }

  const Listeners& listeners() const { return listeners_; }

  // What the subscription makes of an event, for tests and headless drivers.
  std::vector<Msg> window_closed_messages(WindowId id) const {
    return typed(listeners_.on_window_closed(id));
  }
  std::vector<Msg> key_messages(const KeyEvent& e) const {
    return typed(listeners_.on_key_pressed(e));
  }

 private:
  static std::vector<Msg> typed(const std::vector<ErasedMessage>& ms) {
    std::vector<Msg> out;
    for (const auto& m : ms)
      if (std::optional<Msg> message = decode<Msg>(m)) out.push_back(std::move(*message));
    return out;
  }
  Listeners listeners_;
};

template <class Msg>
Subscription<Msg> on_window_closed(std::function<Msg(WindowId)> f) {
  return Subscription<Msg>::window_closed(std::move(f));
}
// Every key press of every window, captured or not; the function decides.
template <class Msg>
Subscription<Msg> on_key_press(std::function<std::optional<Msg>(KeyEvent)> f) {
  return Subscription<Msg>::key_pressed(std::move(f));
}

}  // namespace ui
