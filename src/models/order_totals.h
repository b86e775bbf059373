#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FinancialSettings;
struct OrderLine;
struct OrderTotals;

// Service charge after the discount, tax on the discounted amount plus service charge, tip
// neither taxed nor charged; every division truncates. None when a figure would not fit 64
// bits: such totals are refused, never stored cut to size.
std::optional<OrderTotals> compute_totals(int64_t subtotal_cents, int64_t discount_cents,
                                          int64_t tip_cents, const FinancialSettings& settings);

// Whether a staff member may give this discount without an administrator: no discount, no
// subtotal, or a discount of at most the limit's share of the subtotal.
bool within_staff_discount_limit(int64_t subtotal_cents, int64_t discount_cents, int64_t limit_bps);

// A discount past the limit without an administrator: the register names the limit; the store,
// which refuses what was written past the register, does not.
std::string discount_refusal_naming(int64_t limit_bps);
inline constexpr std::string_view kDiscountNeedsAdministrator =
    "Administrator approval is required for this discount";

// Totals that do not fit 64 bits, refused as they are typed and as they are written.
inline constexpr std::string_view kTotalsOutOfRange = "Order totals are out of range";

// Unit price times quantity, summed over the lines; none when the sum does not fit 64 bits.
std::optional<int64_t> order_subtotal(const std::vector<OrderLine>& lines);

// Unit price times the picked quantity of each line, over as many lines as both have.
std::optional<int64_t> picked_subtotal(const std::vector<OrderLine>& lines,
                                       const std::vector<uint32_t>& picked);
