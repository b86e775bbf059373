#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

// The account rules that the first-run setup and the users screen share.

Status validate_user_fields(std::string_view name, std::string_view username);

std::string map_username_unique_error(std::string error_text);

// Passwords count Unicode characters and are never trimmed.
bool password_too_short(std::string_view password);
