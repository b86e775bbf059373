#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "app/message_support.h"
#include "models/shifts.h"
#include "util/result.h"

// Cash-drawer shifts: update_shifts.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct ShiftsMessages {
  struct ShiftsLoaded {
    Result<ShiftData> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const ShiftsLoaded&) const = default;
  };
  struct OpeningFloatChanged {
    std::string text{};
    bool operator==(const OpeningFloatChanged&) const = default;
  };
  struct CountedCashChanged {
    std::string text{};
    bool operator==(const CountedCashChanged&) const = default;
  };
  struct OpenShiftPressed {
    bool operator==(const OpenShiftPressed&) const = default;
  };
  struct CloseShiftPressed {
    bool operator==(const CloseShiftPressed&) const = default;
  };
  struct ShiftSaved {
    Result<ShiftData> result{};
    uint64_t session{};  // the sign-in it was started in
    bool operator==(const ShiftSaved&) const = default;
  };

  using Kinds = std::variant<ShiftsLoaded, OpeningFloatChanged, CountedCashChanged,
                             OpenShiftPressed, CloseShiftPressed, ShiftSaved>;
};

// One message of this area, as update_shifts receives it.
using ShiftsMessage = ShiftsMessages::Kinds;
