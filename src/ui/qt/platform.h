#pragma once

#include <optional>
#include <string>

namespace ui::qt {

// Why the GUI cannot start, or none. Call before constructing the application: Qt aborts
// the process when no platform plugin can be loaded. It follows QGuiApplication's choice of
// platform (-platform, QT_QPA_PLATFORM with ";" fallbacks, XDG_SESSION_TYPE, else xcb) and
// checks the plugin file and, for xcb and wayland, that a display is named and its local
// socket exists. It opens no connection: a display that refuses us still aborts in Qt.
std::optional<std::string> gui_unavailable(int argc, char** argv);

}  // namespace ui::qt
