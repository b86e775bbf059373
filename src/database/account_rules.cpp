#include "database/account_rules.h"

#include "database/access/errors.h"
#include "util/text.h"

bool password_too_short(std::string_view password) {
  return char_count(password) < 8;
}

Status validate_user_fields(std::string_view name, std::string_view username) {
  const std::string user = trim_white_space(username);
  if (trim_white_space(name).empty() || user.empty()) return fail("Name and username are required");
  if (contains_white_space(user)) return fail("Username cannot contain spaces");
  return {};
}

std::string map_username_unique_error(std::string error_text) {
  return db::map_unique_error(std::move(error_text), "That username is already in use");
}
