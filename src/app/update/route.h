#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/message.h"
#include "ui/task.h"

// Which handler owns which tags. `update` switches on this, and every area handler checks it
// again, so a message can only reach the handler of its own area.
enum class Area {
  Startup,       // update itself
  Language,      // update itself
  Auth,          // update_auth
  Users,         // update_users
  Reports,       // update_reports
  Settings,      // update_settings
  Navigation,    // update itself
  Menu,          // update_menu
  Orders,        // update_orders
  Tables,        // update_tables
  Windows,       // update_windows
  WindowOpened,  // nothing to do
};

namespace route_detail {
struct TagRange {
  size_t first;
  size_t last;
  Area area;
};

inline constexpr std::array<TagRange, 16> kRoutes{{
    {0, 0, Area::Startup},
    {1, 1, Area::Language},
    {2, 12, Area::Auth},
    {13, 23, Area::Users},
    {24, 43, Area::Reports},
    {44, 48, Area::Settings},
    {49, 49, Area::Navigation},
    {50, 63, Area::Menu},
    {64, 86, Area::Orders},
    {87, 95, Area::Tables},
    {96, 117, Area::Orders},
    {118, 129, Area::Settings},
    {130, 132, Area::Orders},
    {133, 134, Area::Windows},
    {135, 135, Area::WindowOpened},
    {136, 137, Area::Windows},
}};

constexpr size_t routes_holding(size_t tag) {
  size_t n = 0;
  for (const TagRange& r : kRoutes)
    if (r.first <= tag && tag <= r.last) ++n;
  return n;
}
constexpr bool every_tag_routed_once() {
  for (size_t tag = 0; tag < kMessageKinds; ++tag)
    if (routes_holding(tag) != 1) return false;
  return routes_holding(kMessageKinds) == 0;
}
}  // namespace route_detail

constexpr Area area_of(size_t tag) {
  for (const auto& r : route_detail::kRoutes)
    if (r.first <= tag && tag <= r.last) return r.area;
  return Area::WindowOpened;  // unreachable: every tag is routed (checked below)
}

static_assert(route_detail::every_tag_routed_once());

template <class Kind>
constexpr Area area_of_kind() {
  return area_of(message_tag<Kind>());
}

// Reports a message handed to a handler that does not own it; never happens with `update`.
ui::Task<Message> misrouted();

// Calls `handle` with the kind the message holds when it belongs to area A; a kind of another
// area is never instantiated in `handle`, so each handler names only its own messages.
template <Area A, class Handle>
ui::Task<Message> visit_area(Message message, Handle&& handle) {
  return std::visit(
      [&]<class K>(K&& kind) -> ui::Task<Message> {
        using Kind = std::remove_cvref_t<K>;
        if constexpr (area_of_kind<Kind>() == A)
          return handle(std::forward<K>(kind));
        else
          return misrouted();
      },
      std::move(message.as_variant()));
}
