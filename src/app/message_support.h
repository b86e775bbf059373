#pragma once

#include <type_traits>

#include "util/result.h"

// tl::expected<void, E> has no usable ==, so messages holding a Status compare through this.
inline bool same_status(const Status& a, const Status& b) {
  return a.has_value() == b.has_value() && (a.has_value() || a.error() == b.error());
}

// A list of message kinds, named and never instantiated.
template <class... Kinds>
struct KindList {};

// Whether Kind is in a list of kinds (a KindList or an area's variant).
template <class Kind, class List>
inline constexpr bool is_one_of = false;
template <class Kind, template <class...> class List, class... Kinds>
inline constexpr bool is_one_of<Kind, List<Kinds...>> = (std::is_same_v<Kind, Kinds> || ...);
