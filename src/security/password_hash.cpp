#include "security/password_hash.h"

#include <argon2.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t kMemoryKib = 19456;
constexpr uint32_t kPasses = 2;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr size_t kMinHashBytes = 10;
constexpr size_t kMaxHashBytes = 64;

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

bool verify_password(const PhcString& stored, std::string_view password) {
  const auto variant = argon2_variant(stored.algorithm);
  if (!variant) return false;
  const uint32_t version = stored.version.value_or(19);
  if (version != 16 && version != 19) return false;

  std::optional<uint32_t> m, t, p;
  for (const auto& [key, value] : stored.params) {
    auto* slot = key == "m" ? &m : key == "t" ? &t : key == "p" ? &p : nullptr;
    if (slot == nullptr || *slot) return false;
    *slot = read_phc_decimal(value);
    if (!*slot) return false;
  }
  if (!m || !t || !p || !stored.salt || !stored.hash) return false;
  auto salt = decode_phc_base64(*stored.salt);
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
