#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printer/connection.h"
#include "util/result.h"

namespace escpos {

enum class Justify : char { Left = 0, Centre = 1 };

// A queue of printer commands. Nothing reaches the printer before cut(), which sends the whole
// queue in one go; text is sent as its UTF-8 bytes with no code page selected.
class Commands {
 public:
  Commands& initialise();
  Commands& justify(Justify j);
  Commands& bold(bool on);
  Commands& print_and_feed();
  // The text's bytes, then print and feed one line. Text the printer would take for commands
  // (control bytes) or that is not UTF-8 is refused, and the refusal fails the cut.
  Commands& write_line(std::string_view text);
  Commands& full_cut();

  // Everything queued so far, or the first refusal.
  Result<std::string_view> queued() const;

  // Queues the full cut and sends the queue, in order. A refused text sends nothing.
  Status cut(Connection& to);

 private:
  std::string bytes_;
  std::optional<std::string> refusal_;
};

}  // namespace escpos
