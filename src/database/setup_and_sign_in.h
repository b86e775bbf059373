#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/form_error.h"

struct User;

// First-run setup and sign-in, the two operations behind the start-up card. A refusal the card
// shows in either language carries its kind.

FormResult<User> setup_restaurant(const std::string& db_path, std::string_view restaurant_name,
                                  std::string_view restaurant_phone, std::string_view admin_name,
                                  std::string_view username, std::string_view password);

FormResult<User> sign_in(const std::string& db_path, std::string_view username,
                         std::string_view password);

// Why an active account can never sign in, whatever password is typed, by the same reading
// sign_in makes: a username it cannot find as typed, or a stored password it cannot check.
// None when the account can sign in.
std::optional<std::string> sign_in_obstacle(const std::string& username,
                                            const std::string& password_hash);
