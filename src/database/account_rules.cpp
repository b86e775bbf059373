#include "database/account_rules.h"

#include <utility>

#include "database/access/errors.h"
#include "util/text.h"

bool password_too_short(std::string_view password) {
  return char_count(password) < 8;
}

FormStatus check_password_length(std::string_view password) {
  if (password_too_short(password)) return fail(FormError::PasswordTooShort);
  return {};
}

FormStatus validate_user_fields(std::string_view name, std::string_view username) {
  const std::string user = trim_white_space(username);
  if (trim_white_space(name).empty() || user.empty())
    return fail(FormError::NameAndUsernameRequired);
  if (contains_white_space(user)) return fail(FormError::UsernameHasSpaces);
  return {};
}

FormFailure map_username_unique_error(std::string error_text) {
  if (db::is_unique_error(error_text)) return FormError::UsernameInUse;
  return error_text;
}
