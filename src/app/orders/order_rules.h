#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/state.h"
#include "models/order_totals.h"
#include "util/money.h"

// Small rules of the cart that the cart, the orders handlers and the customer display share.

// Why the signed-in user may not give this discount; none when they may.
inline std::optional<std::string> discount_limit_refusal(const App& app, int64_t subtotal_cents,
                                                         int64_t discount_cents) {
  const int64_t limit_bps = app.financial_settings.staff_discount_limit_bps;
  if (signed_in_admin(app) ||
      within_staff_discount_limit(subtotal_cents, discount_cents, limit_bps))
    return std::nullopt;
  return discount_refusal_naming(limit_bps);
}

// Only a dine-in cart has a table.
inline std::optional<TableNumber> cart_table(const App& app) {
  if (app.service_type != ServiceType::DineIn) return std::nullopt;
  return app.selected_table;
}

// An amount input as the cashier would type it again; no discount is an empty input.
inline std::string amount_input(int64_t cents) {
  return cents == 0 ? std::string() : format_cents_plain(cents);
}
