#pragma once

#include <string>
#include <string_view>

#include "models/records.h"
#include "util/result.h"

// First-run setup and sign-in, the two operations behind the start-up card.

Result<User> setup_restaurant(const std::string& db_path, std::string_view restaurant_name,
                              std::string_view restaurant_phone, std::string_view admin_name,
                              std::string_view username, std::string_view password);

Result<User> sign_in(const std::string& db_path, std::string_view username,
                     std::string_view password);
