#include "app/orders/typed_amounts.h"

#include "models/order_totals.h"
#include "util/money.h"

namespace {

std::optional<OrderTotals> read_totals(std::optional<int64_t> subtotal_cents,
                                       std::optional<int64_t> discount, std::optional<int64_t> tip,
                                       const FinancialSettings& settings) {
  if (!subtotal_cents) return std::nullopt;
  return compute_totals(*subtotal_cents, discount.value_or(0), tip.value_or(0), settings);
}

}  // namespace

OrderTotals typed_totals(std::optional<int64_t> subtotal_cents, std::string_view discount,
                         std::string_view tip, const FinancialSettings& settings) {
  // Read without the ceiling: a discount above it shows as given (up to the subtotal) rather
  // than as none, while the refusal names the ceiling.
  return read_totals(subtotal_cents, parse_cents(discount), parse_cents(tip), settings)
      .value_or(OrderTotals{});
}

std::optional<std::string> typed_amounts_refusal(std::optional<int64_t> subtotal_cents,
                                                 std::string_view discount, std::string_view tip,
                                                 const FinancialSettings& settings) {
  const Result<int64_t> discount_cents = parse_discount_or_tip(discount);
  if (!discount_cents) return discount_cents.error();
  const Result<int64_t> tip_cents = parse_discount_or_tip(tip);
  if (!tip_cents) return tip_cents.error();
  if (!read_totals(subtotal_cents, *discount_cents, *tip_cents, settings))
    return std::string(kTotalsOutOfRange);
  return std::nullopt;
}

OrderTotals cart_totals(const App& app) {
  return typed_totals(order_subtotal(app.cart), app.discount_input, app.tip_input,
                      app.financial_settings);
}

OrderTotals split_totals(const App& app, const SplitDialog& dialog) {
  return typed_totals(picked_subtotal(app.cart, dialog.quantities), dialog.discount_text,
                      dialog.tip_text, app.financial_settings);
}
