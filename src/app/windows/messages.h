#pragma once

#include <string>
#include <variant>

#include "app/message_support.h"
#include "ui/subscription.h"
#include "ui/window.h"

// The display windows, window events and key presses: update_windows.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct WindowsMessages {
  struct CustomerDisplayPressed {
    bool operator==(const CustomerDisplayPressed&) const = default;
  };
  struct KitchenDisplayPressed {
    bool operator==(const KitchenDisplayPressed&) const = default;
  };
  struct WindowOpened {
    bool operator==(const WindowOpened&) const = default;
  };
  struct WindowClosed {
    ui::WindowId window;
    bool operator==(const WindowClosed&) const = default;
  };
  struct KeyPressed {
    ui::Key key{};
    std::string character{};  // the logical character when key is ui::Key::Character
    ui::Modifiers modifiers{};
    ui::WindowId window;
    bool operator==(const KeyPressed&) const = default;
  };

  using Kinds = std::variant<CustomerDisplayPressed, KitchenDisplayPressed, WindowOpened,
                             WindowClosed, KeyPressed>;
};

// One message of this area, as update_windows receives it.
using WindowsMessage = WindowsMessages::Kinds;
