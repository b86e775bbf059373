/*
 * Reads and writes PHC password strings. Parsing splits the text on '$' into an algorithm name,
 * then an optional version, parameter list, salt and hash, checking each field's characters; only
 * the hash is Base64-decoded. The Base64 helpers use the standard alphabet without padding, and
 * decoding refuses non-zero leftover bits.
 */
#include "security/phc_string.h"

#include <charconv>

namespace {

bool is_phc_name(std::string_view s) {
  // A name is 1 to 32 characters of lowercase letters, digits and '-'.
  if (s.empty() || s.size() > 32) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

// An empty value passes here; the salt check refuses an empty salt on its own.
bool is_phc_value(std::string_view s) {
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
          c == '+' || c == '.' || c == '-'))
      return false;
  return true;
}

// Empty parts are kept: "a$$b" gives "a", "", "b" and "" gives one empty part, so the result is
// never empty.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t next = s.find(sep, at);
    parts.push_back(s.substr(at, next == std::string_view::npos ? next : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

}  // namespace

std::optional<std::string> decode_phc_base64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // One character holds only 6 bits, less than a byte, so a length of 1 modulo 4 can never be
  // valid.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) return std::nullopt;
    // acc is never masked; older bits shift out of the top and only the low bits still to be
    // emitted matter.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  // "QQ" gives 12 bits: one byte 0x41 and 4 leftover bits that must be zero; "QR" leaves 0001 and
  // is refused.
  if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

// Every 3 bytes give 4 characters and a tail is not padded: 16 salt bytes give 22 characters, 32
// hash bytes 43.
std::string encode_phc_base64(std::string_view bytes) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : bytes) {
    acc = (acc << 8) | static_cast<uint8_t>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 0x3F]);
    }
  }
  // The last partial group is filled with zero bits on the right, which is what the decoder
  // requires.
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 0x3F]);
  return out;
}

std::optional<uint32_t> read_phc_decimal(std::string_view s) {
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // For an unsigned target from_chars takes no sign, and a value past 4294967295 fails as out of
  // range.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// $<id>[$v=<version>][$<param>=<value>(,<param>=<value>)*][$<salt>[$<hash>]]
std::optional<PhcString> parse_phc_string(std::string_view stored) {
  if (stored.empty() || stored.front() != '$') return std::nullopt;
  // Because split never returns an empty list, fields[0] below always exists, even for "$".
  const auto fields = split(stored.substr(1), '$');
  size_t i = 0;
  PhcString phc;
  if (!is_phc_name(fields[i])) return std::nullopt;
  phc.algorithm = std::string(fields[i++]);
  if (i < fields.size() && fields[i].starts_with("v=")) {
    phc.version = read_phc_decimal(fields[i].substr(2));
    if (!phc.version) return std::nullopt;
    ++i;
  }
  // Any field with '=' in this place is the parameter list; a salt cannot hold '=', so it is never
  // mistaken for one.
  if (i < fields.size() && fields[i].find('=') != std::string_view::npos) {
    for (auto param : split(fields[i], ',')) {
      const size_t eq = param.find('=');
      if (eq == std::string_view::npos) return std::nullopt;
      const auto key = param.substr(0, eq);
      const auto value = param.substr(eq + 1);
      if (!is_phc_name(key) || !is_phc_value(value)) return std::nullopt;
      phc.params.emplace_back(key, value);
    }
    ++i;
  }
  // The salt is kept as its text, not decoded.
  if (i < fields.size()) {
    if (fields[i].empty() || !is_phc_value(fields[i])) return std::nullopt;
    phc.salt = std::string(fields[i++]);
  }
  if (i < fields.size()) {
    // An empty hash field, as in a string ending in '$', decodes to nothing and is refused.
    phc.hash = decode_phc_base64(fields[i++]);
    if (!phc.hash || phc.hash->empty()) return std::nullopt;
  }
  // Fields beyond the hash make the whole string invalid.
  if (i != fields.size()) return std::nullopt;
  return phc;
}
