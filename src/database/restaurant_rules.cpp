/*
 * Checks the restaurant's name and phone on their trimmed text, returning an empty status when the
 * field passes.
 */
#include "database/restaurant_rules.h"

#include "util/text.h"

FormStatus check_restaurant_name(std::string_view name) {
  if (trim_white_space_view(name).empty()) return fail(FormError::RestaurantNameRequired);
  return {};
}

FormStatus check_restaurant_phone(std::string_view phone) {
  // Exactly 40 characters still passes.
  if (char_count(trim_white_space_view(phone)) > 40) return fail(FormError::RestaurantPhoneTooLong);
  return {};
}
