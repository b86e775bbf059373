#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/row.h"
#include "models/enums.h"
#include "util/result.h"

struct User;

// The users screen's accounts. Who may ask is decided before these run.

Result<std::vector<User>> load_users(const std::string& db_path);

// No id creates the account; an id updates it, and an empty password keeps the stored one.
// The result is the whole list after the change.
Result<std::vector<User>> save_user(const std::string& db_path, std::optional<int64_t> id,
                                    std::string_view name, std::string_view username,
                                    std::string_view password, UserRole role, UserStatus status);

// A row with the columns id, name, username, role and status.
Result<User> read_user_row(const db::Row& row);
