#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

// Discount, tip and cash inputs: trimmed; empty reads as 0; negative or more than two
// decimals as written does not read.
std::optional<int64_t> parse_cents(std::string_view text);

// The largest price, discount or tip, $100,000.00, so that an order's totals stay far inside
// 64 bits.
inline constexpr int64_t kMaxAmountCents = 10'000'000;

// The discount and tip inputs: as parse_cents, and nothing above kMaxAmountCents. A text that
// does not read and an amount above that ceiling fail with texts of their own.
inline constexpr std::string_view kDiscountOrTipUnreadable =
    "Discount and tip must be valid positive amounts with up to 2 decimals";
inline constexpr std::string_view kDiscountOrTipTooLarge =
    "Discount and tip cannot exceed $100,000.00";
Result<int64_t> parse_discount_or_tip(std::string_view text);

// Tax rate, service charge and staff discount limit are basis points from 0 to 100 %, as typed
// and as stored.
inline constexpr int64_t kMaxRateBps = 10'000;
constexpr bool rate_in_range(int64_t bps) {
  return bps >= 0 && bps <= kMaxRateBps;
}

// A rate as typed: 0 to 100 with up to two decimals.
Result<int64_t> parse_percent_bps(std::string_view text);

// "$1234.56", "$0.05", "$-1.50".
std::string format_money(int64_t cents);

// The same number without the dollar sign: "1234.56", "-1.50".
std::string format_cents_plain(int64_t cents);

// Basis points as a percentage with two decimals: "20.00", "7.50".
std::string format_rate(int64_t bps);
