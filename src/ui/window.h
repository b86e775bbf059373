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
};

}  // namespace ui

template <>
struct std::hash<ui::WindowId> {
  std::size_t operator()(const ui::WindowId& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value());
  }
};
