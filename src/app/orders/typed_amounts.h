#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/state.h"

struct FinancialSettings;
struct OrderTotals;

// The discount and tip as typed, over a subtotal: the one reading that the cart, a save, a
// checkout and the split bill share.

// As the screens show them while typing: a discount or tip that does not read counts as 0, one
// above the ceiling as typed, and totals too large for 64 bits show as zeros
// (typed_amounts_refusal stops all three).
OrderTotals typed_totals(std::optional<int64_t> subtotal_cents, std::string_view discount,
                         std::string_view tip, const FinancialSettings& settings);

// Why a save, a checkout or a split may not start with these amounts; none when it may.
std::optional<std::string> typed_amounts_refusal(std::optional<int64_t> subtotal_cents,
                                                 std::string_view discount, std::string_view tip,
                                                 const FinancialSettings& settings);

// The totals of the cart as typed so far: an unreadable discount or tip counts as 0 (the
// checks before a save or a payment refuse it).
OrderTotals cart_totals(const App& app);

// The totals of the part of the cart picked in the split dialog, read the same way.
OrderTotals split_totals(const App& app, const SplitDialog& dialog);
