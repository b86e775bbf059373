#pragma once

// The PHC string format a stored password is kept in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The PHC alphabet is standard Base64 without padding; non-canonical trailing bits are
// refused so that one hash has one spelling.
std::optional<std::string> decode_phc_base64(std::string_view text);

// The same alphabet the other way: the bytes as PHC Base64, without padding.
std::string encode_phc_base64(std::string_view bytes);

// A parameter's or version's decimal value: digits only, within 32 bits.
std::optional<uint32_t> read_phc_decimal(std::string_view text);
