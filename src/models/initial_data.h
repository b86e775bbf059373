#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/dining_table.h"
#include "models/menu.h"
#include "models/settings.h"

// Plain values: copying a record copies all its texts and lists.

struct InitialData {
  std::vector<MenuItem> menu_items;
  std::vector<MenuCategory> categories;
  std::vector<DiningTable> tables;
  std::optional<std::string> restaurant_name;
  std::string restaurant_phone;
  bool users_exist = false;
  FinancialSettings financial;
  PrinterSettings printer;
  int64_t schema_version = 0;
  bool operator==(const InitialData&) const = default;
};
