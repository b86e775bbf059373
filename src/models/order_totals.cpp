#include "models/order_totals.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "models/orders.h"
#include "models/settings.h"
#include "util/money.h"

namespace {

// Products are taken in 128 bits, where no 64-bit input can overflow them; a figure is then
// kept only when it fits 64 bits again.
__extension__ typedef __int128 Wide;

constexpr Wide kBpsWhole = 10000;

bool fits(Wide value) {
  return value >= INT64_MIN && value <= INT64_MAX;
}

}  // namespace

std::optional<OrderTotals> compute_totals(int64_t subtotal_cents, int64_t discount_cents,
                                          int64_t tip_cents, const FinancialSettings& settings) {
  const Wide subtotal = subtotal_cents;
  // A negative subtotal never occurs; it is taken as-is with no discount.
  const Wide discount = std::clamp<Wide>(discount_cents, 0, std::max<Wide>(subtotal, 0));
  const Wide service = (subtotal - discount) * settings.service_charge_bps / kBpsWhole;
  const Wide base = subtotal - discount + service;
  const Wide rate = settings.tax_rate_bps;
  Wide tax = 0;
  Wide added_tax = 0;
  if (rate != 0 && settings.tax_inclusive) {
    // A rate of -100 % would divide by zero; no tax is contained then.
    const Wide divisor = kBpsWhole + rate;
    tax = divisor == 0 ? 0 : base * rate / divisor;
  } else if (rate != 0) {
    tax = base * rate / kBpsWhole;
    added_tax = tax;
  }
  const Wide tip = std::max<Wide>(tip_cents, 0);
  const Wide total = base + added_tax + tip;
  if (!fits(service) || !fits(base) || !fits(tax) || !fits(total)) return std::nullopt;
  return OrderTotals{.subtotal_cents = subtotal_cents,
                     .discount_cents = static_cast<int64_t>(discount),
                     .service_charge_cents = static_cast<int64_t>(service),
                     .tax_cents = static_cast<int64_t>(tax),
                     .tip_cents = static_cast<int64_t>(tip),
                     .total_cents = static_cast<int64_t>(total)};
}

namespace {

template <class Quantity>
std::optional<int64_t> sum_lines(const std::vector<OrderLine>& lines, size_t count,
                                 Quantity quantity) {
  Wide sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += Wide{lines[i].item.price_cents} * quantity(i);
    if (!fits(sum)) return std::nullopt;
  }
  return static_cast<int64_t>(sum);
}

}  // namespace

bool within_staff_discount_limit(int64_t subtotal_cents, int64_t discount_cents,
                                 int64_t limit_bps) {
  if (discount_cents <= 0 || subtotal_cents <= 0) return true;
  return Wide{discount_cents} * kBpsWhole <= Wide{subtotal_cents} * limit_bps;
}

std::optional<int64_t> order_subtotal(const std::vector<OrderLine>& lines) {
  return sum_lines(lines, lines.size(), [&](size_t i) { return lines[i].quantity; });
}

std::optional<int64_t> picked_subtotal(const std::vector<OrderLine>& lines,
                                       const std::vector<uint32_t>& picked) {
  return sum_lines(lines, std::min(lines.size(), picked.size()),
                   [&](size_t i) { return picked[i]; });
}

std::string discount_refusal_naming(int64_t limit_bps) {
  return fmt::format("Administrator approval is required above {}% discount",
                     format_rate(limit_bps));
}
