#pragma once

#include <cstdint>
#include <string>

#include "models/enums.h"

// Plain values: copying a record copies all its texts and lists.

// No password or hash: those never leave the store.
struct User {
  int64_t id = 0;
  std::string name;
  std::string username;
  UserRole role = UserRole::Staff;
  UserStatus status = UserStatus::Active;
  bool operator==(const User&) const = default;
};
