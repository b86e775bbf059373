#pragma once

#include <cstddef>
#include <type_traits>
#include <variant>

#include "app/message.h"
#include "app/message_support.h"

// Every area's message type. A kind belongs to the area whose list holds it; message_areas.cpp
// checks that each kind of the catalogue is in exactly one.
using MessageAreas = KindList<SessionMessage, AuthMessage, UsersMessage, ReportMessage,
                              ReceiptsMessage, ShiftsMessage, SettingsMessage, MenuMessage,
                              OrdersMessage, TablesMessage, WindowsMessage>;

namespace area_detail {
template <class Kind, class Areas>
struct area_holding {};  // no member: not a message kind
template <class Kind, class First, class... Rest>
struct area_holding<Kind, KindList<First, Rest...>>
    : std::conditional_t<is_one_of<Kind, First>, std::type_identity<First>,
                         area_holding<Kind, KindList<Rest...>>> {};
}  // namespace area_detail

// The message type of the area that Kind belongs to, e.g. AuthMessage for SignInSubmitted.
template <class Kind>
using AreaMessageOf = typename area_detail::area_holding<Kind, MessageAreas>::type;
