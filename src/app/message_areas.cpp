// The catalogue's checks, apart from message.cpp, whose variant members are costly enough.
#include "app/message_areas.h"

#include <cstddef>
#include <variant>

#include "app/message.h"

namespace {

template <class Kind, class... Areas>
constexpr size_t areas_holding(KindList<Areas...>) {
  return (size_t{is_one_of<Kind, Areas>} + ... + 0);
}

template <class... Kinds>
constexpr bool every_kind_in_one_area(std::variant<Kinds...>*) {
  return ((areas_holding<Kinds>(MessageAreas{}) == 1) && ...);
}

template <class... Areas>
constexpr size_t kinds_in_areas(KindList<Areas...>) {
  return (std::variant_size_v<Areas> + ... + 0);
}

}  // namespace

static_assert(kMessageKinds == 138);
// Each kind of the catalogue in exactly one area, and no area holding anything else.
static_assert(every_kind_in_one_area(static_cast<Message::Variant*>(nullptr)));
static_assert(kinds_in_areas(MessageAreas{}) == kMessageKinds);
