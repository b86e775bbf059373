/*
 * Builds an OrderLine for tests from a name, unit price in cents, quantity and optional modifiers
 * text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "models/orders.h"

inline OrderLine order_line(std::string name, int64_t unit_cents, uint32_t quantity,
                            std::string modifiers = "") {
  OrderLine l;
  l.item.name = std::move(name);
  l.item.price_cents = unit_cents;
  l.quantity = quantity;
  l.modifiers = std::move(modifiers);
  return l;
}
