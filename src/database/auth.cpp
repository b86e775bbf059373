#include "database/auth.h"

#include <argon2.h>
#include <sys/random.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

constexpr uint32_t kMemoryKib = 19456;
constexpr uint32_t kPasses = 2;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr size_t kMinHashBytes = 10;
constexpr size_t kMaxHashBytes = 64;

// Byte offsets of the first and one past the last non-white-space character.
std::pair<size_t, size_t> trimmed_range(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  size_t begin = text.size();
  size_t end = 0;
  for (int32_t i = 0; i < n;) {
    const int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c >= 0 && u_isUWhiteSpace(c)) continue;
    if (begin == text.size()) begin = static_cast<size_t>(at);
    end = static_cast<size_t>(i);
  }
  if (begin == text.size()) return {0, 0};
  return {begin, end};
}

bool has_white_space(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c >= 0 && u_isUWhiteSpace(c)) return true;
  }
  return false;
}

size_t char_count(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  size_t count = 0;
  for (int32_t i = 0; i < n; ++count) U8_FWD_1(s, i, n);
  return count;
}

// The PHC alphabet is standard Base64 without padding; non-canonical trailing bits are
// refused so that one hash has one spelling.
std::optional<std::string> decode_b64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

bool is_phc_name(std::string_view s) {
  if (s.empty() || s.size() > 32) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

bool is_phc_value(std::string_view s) {
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
          c == '+' || c == '.' || c == '-'))
      return false;
  return true;
}

std::optional<uint32_t> read_decimal(std::string_view s) {
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t next = s.find(sep, at);
    parts.push_back(s.substr(at, next == std::string_view::npos ? next : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

std::optional<argon2_type> argon2_variant(std::string_view name) {
  if (name == "argon2d") return Argon2_d;
  if (name == "argon2i") return Argon2_i;
  if (name == "argon2id") return Argon2_id;
  return std::nullopt;
}

Status fill_salt(std::array<uint8_t, kSaltBytes>& salt) {
  for (size_t got = 0; got < salt.size();) {
    const ssize_t n = getrandom(salt.data() + got, salt.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("random source failed: ") + std::strerror(errno));
    }
    got += static_cast<size_t>(n);
  }
  return {};
}

// Until the shared text rules land.
std::string trimmed_text(std::string_view text) {
  const auto [begin, end] = trimmed_range(text);
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

bool password_too_short(std::string_view password) {
  return char_count(password) < 8;
}

Status validate_user_fields(std::string_view name, std::string_view username) {
  const std::string user = trimmed_text(username);
  if (trimmed_text(name).empty() || user.empty()) return fail("Name and username are required");
  if (has_white_space(user)) return fail("Username cannot contain spaces");
  return {};
}

std::string map_username_unique_error(std::string error_text) {
  if (error_text.find("UNIQUE constraint failed") != std::string::npos)
    return "That username is already in use";
  return error_text;
}

Result<std::string> hash_password(std::string_view password) {
  std::array<uint8_t, kSaltBytes> salt{};
  QV_CHECK(fill_salt(salt));
  std::string encoded(
      argon2_encodedlen(kPasses, kMemoryKib, kLanes, kSaltBytes, kHashBytes, Argon2_id), '\0');
  const int rc = argon2_hash(kPasses, kMemoryKib, kLanes, password.data(), password.size(),
                             salt.data(), salt.size(), nullptr, kHashBytes, encoded.data(),
                             encoded.size(), Argon2_id, ARGON2_VERSION_13);
  if (rc != ARGON2_OK) return fail(argon2_error_message(rc));
  encoded.resize(std::strlen(encoded.c_str()));
  return encoded;
}

// $<id>[$v=<version>][$<param>=<value>(,<param>=<value>)*][$<salt>[$<hash>]]
std::optional<PhcString> parse_phc_string(std::string_view stored) {
  if (stored.empty() || stored.front() != '$') return std::nullopt;
  const auto fields = split(stored.substr(1), '$');
  size_t i = 0;
  PhcString phc;
  if (!is_phc_name(fields[i])) return std::nullopt;
  phc.algorithm = std::string(fields[i++]);
  if (i < fields.size() && fields[i].starts_with("v=")) {
    phc.version = read_decimal(fields[i].substr(2));
    if (!phc.version) return std::nullopt;
    ++i;
  }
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
  if (i < fields.size()) {
    if (fields[i].empty() || !is_phc_value(fields[i])) return std::nullopt;
    phc.salt = std::string(fields[i++]);
  }
  if (i < fields.size()) {
    phc.hash = decode_b64(fields[i++]);
    if (!phc.hash || phc.hash->empty()) return std::nullopt;
  }
  if (i != fields.size()) return std::nullopt;
  return phc;
}

bool verify_password(const PhcString& stored, std::string_view password) {
  const auto variant = argon2_variant(stored.algorithm);
  if (!variant) return false;
  const uint32_t version = stored.version.value_or(19);
  if (version != 16 && version != 19) return false;

  std::optional<uint32_t> m, t, p;
  for (const auto& [key, value] : stored.params) {
    auto* slot = key == "m" ? &m : key == "t" ? &t : key == "p" ? &p : nullptr;
    if (slot == nullptr || *slot) return false;
    *slot = read_decimal(value);
    if (!*slot) return false;
  }
  if (!m || !t || !p || !stored.salt || !stored.hash) return false;
  auto salt = decode_b64(*stored.salt);
  if (!salt) return false;
  std::string expected = *stored.hash;
  if (expected.size() < kMinHashBytes || expected.size() > kMaxHashBytes) return false;

  std::string pwd(password);
  std::string out(expected.size(), '\0');
  argon2_context ctx{};
  ctx.out = reinterpret_cast<uint8_t*>(out.data());
  ctx.outlen = static_cast<uint32_t>(out.size());
  ctx.pwd = reinterpret_cast<uint8_t*>(pwd.data());
  ctx.pwdlen = static_cast<uint32_t>(pwd.size());
  ctx.salt = reinterpret_cast<uint8_t*>(salt->data());
  ctx.saltlen = static_cast<uint32_t>(salt->size());
  ctx.t_cost = *t;
  ctx.m_cost = *m;
  ctx.lanes = *p;
  ctx.threads = 1;  // the output does not depend on it, and the store starts no threads
  ctx.version = version == 16 ? ARGON2_VERSION_10 : ARGON2_VERSION_13;
  ctx.flags = ARGON2_DEFAULT_FLAGS;
  // The library compares in constant time.
  return argon2_verify_ctx(&ctx, expected.data(), *variant) == ARGON2_OK;
}
