#include "ui/window.h"

#include <atomic>

namespace ui {

WindowId WindowId::unique() {
  // The one process-wide counter: ids must never repeat, whichever thread asks.
  static std::atomic<std::uint64_t> next{1};
  return WindowId(next.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace ui
