#pragma once

#include <cstdint>
#include <string>

#include "models/enums.h"

// Plain values: copying a record copies all its texts and lists.

struct MenuItem {
  int64_t id = 0;
  std::string name;
  int64_t category_id = 0;
  std::string category;
  int64_t price_cents = 0;  // inside an OrderLine: the line's unit price
  MenuItemStatus status = MenuItemStatus::Active;
  bool operator==(const MenuItem&) const = default;
};

struct MenuCategory {
  int64_t id = 0;
  std::string name;
  bool operator==(const MenuCategory&) const = default;
};
