#include "database/auth.h"

#include <argon2.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "database/mod.h"
#include "util/text.h"

namespace {

constexpr uint32_t kMemoryKib = 19456;
constexpr uint32_t kPasses = 2;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr size_t kMinHashBytes = 10;
constexpr size_t kMaxHashBytes = 64;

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

}  // namespace

bool password_too_short(std::string_view password) {
  return char_count(password) < 8;
}

Status validate_user_fields(std::string_view name, std::string_view username) {
  const std::string user = trim_white_space(username);
  if (trim_white_space(name).empty() || user.empty()) return fail("Name and username are required");
  if (contains_white_space(user)) return fail("Username cannot contain spaces");
  return {};
}

std::string map_username_unique_error(std::string error_text) {
  return db::map_unique_error(std::move(error_text), "That username is already in use");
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

namespace {

constexpr std::string_view kCountUsersSql = "SELECT COUNT(*) FROM users";
constexpr std::string_view kInsertRestaurantSql =
    "INSERT INTO restaurant (id, name, phone) VALUES (1, ?, ?)";
constexpr std::string_view kInsertAdminSql =
    "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, 'admin')";
constexpr std::string_view kFindUserSql =
    "SELECT id, name, username, password_hash, role, status FROM users WHERE username = ?";

// The account row as found. The status is read at once; every other value is taken, and
// fails, only at the step of sign-in that needs it.
struct StoredUser {
  std::string status;
  Result<std::string> password_hash;
  Result<std::string> role;
  Result<int64_t> id;
  Result<std::string> name;
  Result<std::string> username;
};

Result<StoredUser> read_stored_user(const db::Row& r) {
  StoredUser u{.status = {},
               .password_hash = r.get<std::string>("password_hash"),
               .role = r.get<std::string>("role"),
               .id = r.get<int64_t>("id"),
               .name = r.get<std::string>("name"),
               .username = r.get<std::string>("username")};
  QV_TRY(u.status, r.get<std::string>("status"));
  return u;
}

Status check_setup_fields(std::string_view restaurant_name, std::string_view restaurant_phone,
                          std::string_view admin_name, std::string_view username,
                          std::string_view password) {
  if (trim_white_space(restaurant_name).empty()) return fail("Restaurant name is required");
  QV_CHECK(validate_user_fields(admin_name, username));
  if (password_too_short(password)) return fail("Password must be at least 8 characters");
  if (char_count(trim_white_space(restaurant_phone)) > 40)
    return fail("Restaurant phone cannot exceed 40 characters");
  return {};
}

}  // namespace

Result<User> setup_restaurant(const std::string& db_path, std::string_view restaurant_name,
                              std::string_view restaurant_phone, std::string_view admin_name,
                              std::string_view username, std::string_view password) {
  QV_CHECK(check_setup_fields(restaurant_name, restaurant_phone, admin_name, username, password));
  User admin{.id = 0,
             .name = trim_white_space(admin_name),
             .username = trim_white_space(username),
             .role = UserRole::Admin,
             .status = UserStatus::Active};

  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin(conn));
  QV_TRY(int64_t users, db::query_value<int64_t>(conn, kCountUsersSql));
  if (users != 0) return fail("Restaurant setup has already been completed");
  QV_TRY(std::string hash, hash_password(password));
  QV_CHECK(db::execute(conn, kInsertRestaurantSql,
                       {trim_white_space(restaurant_name), trim_white_space(restaurant_phone)}));
  auto inserted = db::execute(conn, kInsertAdminSql, {admin.name, admin.username, hash});
  if (!inserted) return fail(map_username_unique_error(inserted.error()));
  admin.id = conn.last_insert_rowid();
  QV_CHECK(tx.commit());
  return admin;
}

Result<User> sign_in(const std::string& db_path, std::string_view username,
                     std::string_view password) {
  const std::string typed = trim_white_space(username);
  if (typed.empty() || password.empty()) return fail("Enter your username and password");

  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto found, db::query_optional(conn, kFindUserSql, {typed}, read_stored_user));
  if (!found) return fail("Incorrect username or password");
  StoredUser& u = *found;
  if (u.status == "inactive") return fail("This account is inactive");
  if (u.status != "active") return fail("Invalid user status");
  QV_TRY(std::string stored_hash, std::move(u.password_hash));
  const auto phc = parse_phc_string(stored_hash);
  if (!phc) return fail("Stored password is invalid");
  if (!verify_password(*phc, password)) return fail("Incorrect username or password");
  QV_TRY(std::string role_text, std::move(u.role));
  QV_TRY(int64_t id, u.id);
  QV_TRY(std::string name, std::move(u.name));
  QV_TRY(std::string stored_username, std::move(u.username));
  const auto role = parse_role(role_text);
  if (!role) return fail("Invalid user role");
  return User{.id = id,
              .name = std::move(name),
              .username = std::move(stored_username),
              .role = *role,
              .status = UserStatus::Active};
}
