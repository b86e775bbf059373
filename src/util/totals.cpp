#include "util/totals.h"

#include <algorithm>
#include <cstddef>

namespace {

// Products are taken in 128 bits so that no input, however absurd, overflows; every figure
// of a real order fits 64 bits and comes out the same as in 64-bit arithmetic.
__extension__ typedef __int128 Wide;

constexpr Wide kBpsWhole = 10000;

int64_t saturate(Wide value) {
  return static_cast<int64_t>(std::clamp<Wide>(value, INT64_MIN, INT64_MAX));
}

}  // namespace

OrderTotals compute_totals(int64_t subtotal_cents, int64_t discount_cents, int64_t tip_cents,
                           const FinancialSettings& settings) {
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
  OrderTotals totals;
  totals.subtotal_cents = subtotal_cents;
  totals.discount_cents = saturate(discount);
  totals.service_charge_cents = saturate(service);
  totals.tax_cents = saturate(tax);
  totals.tip_cents = saturate(tip);
  totals.total_cents = saturate(base + added_tax + tip);
  return totals;
}

namespace {

template <class Quantity>
int64_t sum_lines(const std::vector<OrderLine>& lines, size_t count, Quantity quantity) {
  Wide sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += Wide{lines[i].item.price_cents} * quantity(i);
    sum = std::clamp<Wide>(sum, INT64_MIN, INT64_MAX);
  }
  return saturate(sum);
}

}  // namespace

int64_t order_subtotal(const std::vector<OrderLine>& lines) {
  return sum_lines(lines, lines.size(), [&](size_t i) { return lines[i].quantity; });
}

int64_t picked_subtotal(const std::vector<OrderLine>& lines, const std::vector<uint32_t>& picked) {
  return sum_lines(lines, std::min(lines.size(), picked.size()),
                   [&](size_t i) { return picked[i]; });
}
