/*
 * Works out whether a Qt GUI can start before Qt is asked to start it. It takes the platform names
 * Qt would try, from the command line, the environment or the session type. For each name it
 * checks that the plugin file is installed and, for xcb or wayland, that a display socket exists.
 * The first usable name ends the search; otherwise the reasons for every name are joined into one
 * message.
 */
#include "ui/qt/platform.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QLibraryInfo>

namespace ui::qt {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Empty pieces are dropped: "a::b" split on ':' gives "a" and "b", and an empty string gives
// nothing.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(sep, start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string platform_choice(int argc, char** argv) {
  // A trailing "-platform" with no value after it is skipped.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "-platform") return argv[i + 1];
  if (std::string e = env("QT_QPA_PLATFORM"); !e.empty()) return e;
  std::string session = env("XDG_SESSION_TYPE");
  if (session == "wayland") {
    // Both desktop variables are joined and lowercased, so "GNOME" in either one sends a Wayland
    // session to xcb.
    std::string desktop = env("XDG_CURRENT_DESKTOP") + env("XDG_SESSION_DESKTOP");
    for (auto& c : desktop) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (desktop.find("gnome") == std::string::npos) return "wayland";
  }
  return "xcb";
}

bool plugin_exists(const std::string& name) {
  std::vector<std::filesystem::path> dirs;
  // Directories from QT_QPA_PLATFORM_PLUGIN_PATH are searched first, then the platforms folder of
  // Qt's own plugins.
  for (const auto& d : split(env("QT_QPA_PLATFORM_PLUGIN_PATH"), ':')) dirs.emplace_back(d);
  dirs.emplace_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
  std::string base = name.substr(0, name.find(':'));  // "vnc:size=..." carries options
  std::error_code ec;
  for (const auto& d : dirs)
    if (std::filesystem::exists(d / ("libq" + base + ".so"), ec)) return true;
  return false;
}

// Empty when usable, else why not.
std::string platform_problem(const std::string& name) {
  if (!plugin_exists(name)) return "the Qt platform plugin \"" + name + "\" is not installed";
  // Passing an error code makes a failed lookup count as a missing file instead of throwing.
  std::error_code ec;
  if (name == "xcb") {
    std::string display = env("DISPLAY");
    if (display.empty()) return "no X display: DISPLAY is not set";
    // ":N" and ":N.S" are local sockets we can look for; other forms we cannot judge.
    if (display[0] == ':') {
      // For ":1.0" this gives "1"; for ":1", find returns npos, and npos minus one still keeps
      // everything after the colon.
      std::string n = display.substr(1, display.find('.') - 1);
      if (!std::filesystem::exists("/tmp/.X11-unix/X" + n, ec))
        return "could not connect to display " + display;
    }
  } else if (name.rfind("wayland", 0) == 0) {
    std::string display = env("WAYLAND_DISPLAY");
    // An unset WAYLAND_DISPLAY falls back to "wayland-0", which as a relative name is looked for
    // under XDG_RUNTIME_DIR.
    if (display.empty()) display = "wayland-0";
    std::filesystem::path socket = display;
    if (socket.is_relative()) {
      std::string runtime = env("XDG_RUNTIME_DIR");
      if (runtime.empty()) return "no Wayland display: XDG_RUNTIME_DIR is not set";
      socket = std::filesystem::path(runtime) / display;
    }
    if (!std::filesystem::exists(socket, ec))
      return "could not connect to Wayland display " + display;
  }
  return {};
}

}  // namespace

std::optional<std::string> gui_unavailable(int argc, char** argv) {
  std::string reasons;
  // Qt accepts a list of platforms separated by ';'; the first usable one means the GUI can start.
  for (const std::string& name : split(platform_choice(argc, argv), ';')) {
    std::string problem = platform_problem(name);
    if (problem.empty()) return std::nullopt;
    reasons += (reasons.empty() ? "" : "; ") + problem;
  }
  // No reasons means the choice held no names at all, for example ";".
  return reasons.empty() ? std::string("no Qt platform plugin named") : reasons;
}

}  // namespace ui::qt
