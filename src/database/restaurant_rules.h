#pragma once

#include <string_view>

#include "models/form_error.h"

// The restaurant's own fields, as the first-run setup and the settings screen both check them.
// Each form keeps its own order of checks.

FormStatus check_restaurant_name(std::string_view name);

// The phone may be empty; its length counts Unicode characters once trimmed.
FormStatus check_restaurant_phone(std::string_view phone);
