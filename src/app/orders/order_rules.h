#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/state.h"
#include "util/money.h"

// Small rules the cart's and the open orders' handlers share.

// Only a dine-in cart has a table.
inline std::optional<TableNumber> cart_table(const App& app) {
  if (app.service_type != ServiceType::DineIn) return std::nullopt;
  return app.selected_table;
}

// An amount input as the cashier would type it again; no discount is an empty input.
inline std::string amount_input(int64_t cents) {
  return cents == 0 ? std::string() : format_cents_plain(cents);
}
