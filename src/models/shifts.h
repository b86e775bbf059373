#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Plain values: copying a record copies all its texts and lists.

struct ShiftRecord {
  int64_t id = 0;
  std::string cashier;
  int64_t opening_float_cents = 0;
  std::optional<int64_t> closing_cash_cents;
  int64_t expected_cash_cents = 0;
  std::optional<int64_t> variance_cents;
  std::string opened_at;
  std::optional<std::string> closed_at;
  int64_t sales_cents = 0;
  int64_t refunds_cents = 0;
  int64_t non_cash_sales_cents = 0;
  bool operator==(const ShiftRecord&) const = default;
};

struct ShiftData {
  std::optional<ShiftRecord> open_shift;
  std::vector<ShiftRecord> closed_shifts;  // newest first
  bool operator==(const ShiftData&) const = default;
};
