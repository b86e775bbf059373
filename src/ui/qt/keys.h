#pragma once

#include <optional>

#include <QKeyEvent>

#include "ui/subscription.h"
#include "ui/window.h"

namespace ui::qt {

// Turns a toolkit key press into the event the key listeners see; none for a press of a
// modifier key alone.
std::optional<KeyEvent> key_event(const QKeyEvent& e, bool captured, WindowId window);

}  // namespace ui::qt
