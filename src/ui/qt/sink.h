#pragma once

#include <functional>

#include "ui/node.h"

namespace ui::qt {

// Where a widget sends the messages of the node it shows.
using Sink = std::function<void(ErasedMessage)>;

inline void send(const Sink* sink, const ErasedMessage& m) {
  if (sink && *sink && m.has_value()) (*sink)(m);
}

}  // namespace ui::qt
