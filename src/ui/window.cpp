#include "ui/window.h"

#include <algorithm>
#include <atomic>

namespace ui {

WindowId WindowId::unique() {
  // The one process-wide counter: ids must never repeat, whichever thread asks.
  static std::atomic<std::uint64_t> next{1};
  return WindowId(next.fetch_add(1, std::memory_order_relaxed));
}

WindowSize opening_size(WindowSize wanted, WindowSize room, FrameMargins frame) {
  auto fit = [](int asked, int free, int frame_side) {
    if (free <= 0) return asked;
    // A frame as large as the room still leaves the window a pixel to draw.
    return std::clamp(free - frame_side, 1, std::max(1, asked));
  };
  return {fit(wanted.width, room.width, frame.left + frame.right),
          fit(wanted.height, room.height, frame.top + frame.bottom)};
}

}  // namespace ui
