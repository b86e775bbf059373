#pragma once

#include <string>
#include <string_view>

#include "models/form_error.h"

// The account rules that the first-run setup and the users screen share.

FormStatus validate_user_fields(std::string_view name, std::string_view username);

// A taken username is UsernameInUse; any other error of the statement keeps its own text.
FormFailure map_username_unique_error(std::string error_text);

// Passwords count Unicode characters and are never trimmed.
bool password_too_short(std::string_view password);
// A new account's password.
FormStatus check_password_length(std::string_view password);
