#pragma once

#include <functional>
#include <utility>

#include "ui/node.h"

namespace ui::qt {

// Where a widget sends the messages of the node it shows.
using Sink = std::function<void(ErasedMessage)>;

// Moves `m` on towards update. An input's or a pick list's message is made for the signal and
// moves all the way; a press's or a submit's is copied once, out of its node, which the live
// tree keeps for the next press.
inline void send(const Sink* sink, ErasedMessage m) {
  if (sink && *sink && m.has_value()) (*sink)(std::move(m));
}

}  // namespace ui::qt
