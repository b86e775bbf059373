#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <vector>

namespace ui {

// Opaque window handle; unique for the life of the process, known before the window exists.
class WindowId {
 public:
  static WindowId unique();
  std::uint64_t value() const { return value_; }
  friend auto operator<=>(const WindowId&, const WindowId&) = default;

 private:
  explicit WindowId(std::uint64_t v) : value_(v) {}
  std::uint64_t value_;
};

struct WindowSettings {
  int width = 1024;
  int height = 768;
  // PNG bytes; empty, or bytes that do not decode, give a window without an icon.
  std::vector<unsigned char> icon_png;
  // The least size the window can be made; none when 0.
  int min_width = 0;
  int min_height = 0;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What the window manager draws around a window: its title bar and borders.
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The size a window asked for at `wanted` opens at on a screen whose free area is `room`: as
// asked while the room holds it with its frame, else, on each side that does not fit, what the
// room leaves inside the frame. A room of no size (no screen known) holds any window.
WindowSize opening_size(WindowSize wanted, WindowSize room, FrameMargins frame);

}  // namespace ui

template <>
struct std::hash<ui::WindowId> {
  std::size_t operator()(const ui::WindowId& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value());
  }
};
