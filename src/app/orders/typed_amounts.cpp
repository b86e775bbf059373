#include "app/orders/typed_amounts.h"

#include "util/money.h"
#include "util/totals.h"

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
  return read_totals(subtotal_cents, parse_discount_or_tip(discount), parse_discount_or_tip(tip),
                     settings)
      .value_or(OrderTotals{});
}

std::optional<std::string> typed_amounts_refusal(std::optional<int64_t> subtotal_cents,
                                                 std::string_view discount, std::string_view tip,
                                                 const FinancialSettings& settings) {
  const auto discount_cents = parse_discount_or_tip(discount);
  const auto tip_cents = parse_discount_or_tip(tip);
  if (!discount_cents || !tip_cents)
    return "Discount and tip must be valid positive amounts with up to 2 decimals";
  if (!read_totals(subtotal_cents, discount_cents, tip_cents, settings))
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
