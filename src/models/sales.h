#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/enums.h"
#include "models/orders.h"

// Plain values: copying a record copies all its texts and lists.

struct Receipt {
  std::vector<OrderLine> lines;
  OrderTotals totals;
  // As stored: an older or hand-edited file may hold any number, and its receipt still prints.
  std::optional<int64_t> table_number;
  ServiceType service_type = ServiceType::DineIn;
  PaymentMethod payment_method = PaymentMethod::Cash;
  bool operator==(const Receipt&) const = default;
};

struct SaleItem {
  int64_t menu_item_id = 0;
  int64_t quantity = 1;
  int64_t unit_price_cents = 0;
  std::string modifiers;
  bool operator==(const SaleItem&) const = default;
};

struct SaleSummary {
  int64_t id = 0;
  int64_t total_cents = 0;
  std::string service_type;
  std::optional<int64_t> table_number;
  std::string cashier;
  std::string payment_method;
  std::string created_at;
  bool operator==(const SaleSummary&) const = default;
};
