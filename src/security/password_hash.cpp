#include "security/password_hash.h"

#include <argon2.h>
#include <sys/mman.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include <fmt/format.h>

namespace {

constexpr uint32_t kMemoryKib = 19456;
constexpr uint32_t kPasses = 2;
constexpr uint32_t kLanes = 1;
constexpr uint32_t kVersion = 19;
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

// The hash's working memory (19 MiB) is mapped for it alone and unmapped when it is done.
// From malloc it would stay with the allocator, in the arena of the pool thread that ran the
// hash, and each sign-in landing on another thread would keep another 19 MiB resident. Mapped
// on huge-page boundaries and offered huge pages, fresh memory costs the hash ten page faults
// instead of some five thousand.
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

size_t whole_huge_pages(size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

int map_working_memory(uint8_t** memory, size_t bytes) {
  const size_t length = whole_huge_pages(bytes);
  void* mapped =
      mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return ARGON2_MEMORY_ALLOCATION_ERROR;
  // Only the aligned part is kept.
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  const uintptr_t end = start + length + kHugePage;
  if (aligned > start) munmap(mapped, aligned - start);
  if (end > aligned + length)
    munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  *memory = reinterpret_cast<uint8_t*>(aligned);
  return ARGON2_OK;
}

void unmap_working_memory(uint8_t* memory, size_t bytes) {
  munmap(memory, whole_huge_pages(bytes));
}

struct Cost {
  uint32_t passes, memory_kib, lanes, version;
};

// The password and salt are only read; the library's pointers are not const.
argon2_context context_for(std::string& password, std::string& salt, std::string& out,
                           const Cost& cost) {
  argon2_context ctx{};
  ctx.out = reinterpret_cast<uint8_t*>(out.data());
  ctx.outlen = static_cast<uint32_t>(out.size());
  ctx.pwd = reinterpret_cast<uint8_t*>(password.data());
  ctx.pwdlen = static_cast<uint32_t>(password.size());
  ctx.salt = reinterpret_cast<uint8_t*>(salt.data());
  ctx.saltlen = static_cast<uint32_t>(salt.size());
  ctx.t_cost = cost.passes;
  ctx.m_cost = cost.memory_kib;
  ctx.lanes = cost.lanes;
  ctx.threads = 1;  // the output does not depend on it, and the store starts no threads
  ctx.version = cost.version == 16 ? ARGON2_VERSION_10 : ARGON2_VERSION_13;
  ctx.allocate_cbk = map_working_memory;
  ctx.free_cbk = unmap_working_memory;
  ctx.flags = ARGON2_DEFAULT_FLAGS;
  return ctx;
}

}  // namespace

Result<std::string> hash_password(std::string_view password) {
  std::array<uint8_t, kSaltBytes> salt_bytes{};
  QV_CHECK(fill_salt(salt_bytes));
  std::string pwd(password);
  std::string salt(salt_bytes.begin(), salt_bytes.end());
  std::string out(kHashBytes, '\0');
  argon2_context ctx = context_for(pwd, salt, out, {kPasses, kMemoryKib, kLanes, kVersion});
  const int rc = argon2_ctx(&ctx, Argon2_id);
  if (rc != ARGON2_OK) return fail(argon2_error_message(rc));
  return fmt::format("$argon2id$v={}$m={},t={},p={}${}${}", kVersion, kMemoryKib, kPasses, kLanes,
                     encode_phc_base64(salt), encode_phc_base64(out));
}

namespace {

// What a stored string gives the check, read once for verify_password and can_verify alike.
struct CheckInputs {
  argon2_type variant;
  Cost cost;
  std::string salt;
  std::string expected;
};

std::optional<CheckInputs> check_inputs(const PhcString& stored) {
  const auto variant = argon2_variant(stored.algorithm);
  if (!variant) return std::nullopt;
  const uint32_t version = stored.version.value_or(19);
  if (version != 16 && version != 19) return std::nullopt;

  std::optional<uint32_t> m, t, p;
  for (const auto& [key, value] : stored.params) {
    auto* slot = key == "m" ? &m : key == "t" ? &t : key == "p" ? &p : nullptr;
    if (slot == nullptr || *slot) return std::nullopt;
    *slot = read_phc_decimal(value);
    if (!*slot) return std::nullopt;
  }
  if (!m || !t || !p || !stored.salt || !stored.hash) return std::nullopt;
  // Argon2 refuses these before it hashes anything.
  if (*t < ARGON2_MIN_TIME || *p < ARGON2_MIN_LANES || *p > ARGON2_MAX_LANES ||
      *m < uint64_t{8} * *p)
    return std::nullopt;
  auto salt = decode_phc_base64(*stored.salt);
  if (!salt || salt->size() < ARGON2_MIN_SALT_LENGTH) return std::nullopt;
  const std::string& expected = *stored.hash;
  if (expected.size() < kMinHashBytes || expected.size() > kMaxHashBytes) return std::nullopt;
  return CheckInputs{*variant, {*t, *m, *p, version}, std::move(*salt), expected};
}

}  // namespace

bool verify_password(const PhcString& stored, std::string_view password) {
  auto inputs = check_inputs(stored);
  if (!inputs) return false;
  std::string pwd(password);
  std::string out(inputs->expected.size(), '\0');
  argon2_context ctx = context_for(pwd, inputs->salt, out, inputs->cost);
  // The library compares in constant time.
  return argon2_verify_ctx(&ctx, inputs->expected.data(), inputs->variant) == ARGON2_OK;
}

bool can_verify(const PhcString& stored) {
  return check_inputs(stored).has_value();
}
