#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/enums.h"
#include "models/menu.h"
#include "models/table_number.h"

// Plain values: copying a record copies all its texts and lists.

struct OrderLine {
  MenuItem item;
  std::string modifiers;
  uint32_t quantity = 1;
  bool operator==(const OrderLine&) const = default;
};

struct OrderTotals {
  int64_t subtotal_cents = 0;
  int64_t discount_cents = 0;
  int64_t service_charge_cents = 0;
  int64_t tax_cents = 0;  // inclusive tax: the part of the total that is tax
  int64_t tip_cents = 0;
  int64_t total_cents = 0;
  bool operator==(const OrderTotals&) const = default;
};

struct Order {
  int64_t id = 0;
  OrderStatus status = OrderStatus::Open;
  ServiceType service_type = ServiceType::DineIn;
  std::optional<TableNumber> table_number;
  OrderTotals totals;
  std::string updated_at;
  std::vector<OrderLine> lines;
  bool operator==(const Order&) const = default;
};
