#pragma once

#include <any>
#include <optional>
#include <utility>

namespace ui {

// A message on its way through the runtime, which knows no message type: the program's own
// message, or nothing. Controls, tasks and subscriptions put a whole message in; update takes
// it out with take.
using ErasedMessage = std::any;

// The message an erased value carries, or none.
template <class Msg>
std::optional<Msg> decode(const ErasedMessage& m) {
  if (const Msg* p = std::any_cast<Msg>(&m)) return *p;
  return std::nullopt;
}
// The same, moved out: a reply with thousands of rows is not copied on its way to update.
template <class Msg>
std::optional<Msg> take(ErasedMessage&& m) {
  if (Msg* p = std::any_cast<Msg>(&m)) return std::move(*p);
  return std::nullopt;
}
// A message, or none when there is no message.
template <class Msg>
ErasedMessage erase(std::optional<Msg> m) {
  return m ? ErasedMessage(std::move(*m)) : ErasedMessage();
}

}  // namespace ui
