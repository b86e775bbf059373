#pragma once

#include <cstdint>
#include <optional>

#include "models/enums.h"
#include "models/table_number.h"

// Plain values: copying a record copies all its texts and lists.

struct DiningTable {
  int64_t id = 0;
  TableNumber number = 0;
  uint8_t seats = 0;
  TableStatus status = TableStatus::Vacant;
  std::optional<int64_t> active_order_id;
  bool operator==(const DiningTable&) const = default;
};
