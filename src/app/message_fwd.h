#pragma once

#include <optional>

#include "ui/outgoing.h"

// Everything that can happen to the application, declared only: app/message.h defines it.
// A view sends an area's kind bare (OrdersMessages::PayPressed{}), so a screen includes just
// the areas it speaks to and is not rebuilt when another area's kinds change.
struct Message;

// Whether Kind is one of the catalogue's kinds; each area's messages.h says so of its own.
template <class Kind>
inline constexpr bool is_message_kind = false;

template <>
struct ui::MessageCodec<Message> {
  template <class Kind>
  static constexpr bool sends_bare = is_message_kind<Kind>;
  // The Message an erased value carries, whether as a Message or as a bare kind.
  static std::optional<Message> decode(const ui::ErasedMessage& m);
  static std::optional<Message> take(ui::ErasedMessage&& m);
};
