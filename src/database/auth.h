#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/records.h"
#include "util/result.h"

// First-run setup, sign-in and the account rules that the users screen shares.

Result<User> setup_restaurant(const std::string& db_path, std::string_view restaurant_name,
                              std::string_view restaurant_phone, std::string_view admin_name,
                              std::string_view username, std::string_view password);

Result<User> sign_in(const std::string& db_path, std::string_view username,
                     std::string_view password);

// Argon2id, version 19, m=19456, t=2, p=1, 32-byte hash, fresh 16-byte salt.
Result<std::string> hash_password(std::string_view password);

// A stored password text split into its PHC fields; nothing is decoded but the hash.
struct PhcString {
  std::string algorithm;
  std::optional<uint32_t> version;
  std::vector<std::pair<std::string, std::string>> params;
  std::optional<std::string> salt;
  std::optional<std::string> hash;  // decoded bytes
};

// None when the text is not a PHC string at all.
std::optional<PhcString> parse_phc_string(std::string_view stored);

// False for a mismatch and for anything the check cannot run with (unknown algorithm
// or version, bad parameters, missing salt or hash).
bool verify_password(const PhcString& stored, std::string_view password);

Status validate_user_fields(std::string_view name, std::string_view username);

std::string map_username_unique_error(std::string error_text);

// Passwords count Unicode characters and are never trimmed.
bool password_too_short(std::string_view password);
