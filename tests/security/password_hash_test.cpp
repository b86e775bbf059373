#include <argon2.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "in_child.h"
#include "security/password_hash.h"

namespace {

// Made with Debian's argon2 command-line tool, e.g.
//   echo -n 'correct horse' | argon2 fixturesalt16b! -id -t 2 -k 19456 -p 1 -l 32 -e
struct CliFixture {
  const char* password;
  const char* phc;
};
constexpr CliFixture kCliFixtures[] = {
    {"correct horse",
     "$argon2id$v=19$m=19456,t=2,p=1$Zml4dHVyZXNhbHQxNmIh$"
     "byjBcbH5j1XuJF8BZHpnsZo3g/G5RrZ3zAaLuqhtUms"},
    // argon2 anothersalt8 -i -t 3 -m 12 -p 2 -l 16 -v 10
    {"Lao \xe0\xba\x9e\xe0\xba\xb2\xe0\xba\xaa\xe0\xba\xb2 pass ",
     "$argon2i$v=16$m=4096,t=3,p=2$YW5vdGhlcnNhbHQ4$R6wVMHO1068IJae/cix/qg"},
    // argon2 dsaltdsalt -d -t 1 -m 10 -p 1 -l 64
    {"deltapassword",
     "$argon2d$v=19$m=1024,t=1,p=1$ZHNhbHRkc2FsdA$Bxu9km6OYJxed4Lq5KUwsEtODOa/"
     "TP2AbsoSfOD9JU1LoOtNOl"
     "Kh+FKn/ukpN/y/GvffLARq8B5hqdF06OKkvA"},
};

bool verifies(const std::string& phc, std::string_view password) {
  auto parsed = parse_phc_string(phc);
  EXPECT_TRUE(parsed) << phc;
  return parsed && verify_password(*parsed, password);
}

std::string replace(std::string s, std::string_view from, std::string_view to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

}  // namespace

TEST(PasswordHash, IsArgon2idPhcWithFreshSaltAndVerifies) {
  auto a = hash_password("correct horse");
  auto b = hash_password("correct horse");
  ASSERT_TRUE(a && b);
  const std::regex shape(
      R"(\$argon2id\$v=19\$m=19456,t=2,p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43})");
  EXPECT_TRUE(std::regex_match(*a, shape)) << *a;
  EXPECT_NE(*a, *b);
  EXPECT_TRUE(verifies(*a, "correct horse"));
  EXPECT_FALSE(verifies(*a, "correct horse "));
  EXPECT_FALSE(verifies(*a, "Correct horse"));
  EXPECT_FALSE(verifies(*a, ""));
}

// The text is written here, not by the library: it must be the library's own, byte for byte.
TEST(PasswordHash, HashIsTheTextTheLibraryWritesForTheSameSalt) {
  for (const char* password : {"correct horse", "", "\xe0\xba\x9e\xe0\xba\xb2 pass"}) {
    auto ours = hash_password(password);
    ASSERT_TRUE(ours) << ours.error();
    const auto parsed = parse_phc_string(*ours);
    ASSERT_TRUE(parsed && parsed->salt);
    const auto salt = decode_phc_base64(*parsed->salt);
    ASSERT_TRUE(salt);
    std::string library(argon2_encodedlen(2, 19456, 1, 16, 32, Argon2_id), '\0');
    ASSERT_EQ(
        argon2_hash(2, 19456, 1, password, std::strlen(password), salt->data(), salt->size(),
                    nullptr, 32, library.data(), library.size(), Argon2_id, ARGON2_VERSION_13),
        ARGON2_OK);
    EXPECT_EQ(*ours, library.c_str());
  }
}

TEST(PasswordHash, Base64RoundTripsEveryTailLength) {
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    const auto text = encode_phc_base64(bytes);
    EXPECT_EQ(text.find('='), std::string::npos);
    EXPECT_EQ(decode_phc_base64(text), bytes) << n;
    bytes.push_back(static_cast<char>(n * 37 + 200));
  }
  EXPECT_EQ(encode_phc_base64("fixturesalt16b!"), "Zml4dHVyZXNhbHQxNmIh");
}

TEST(PasswordHash, VerifiesStringsOfTheCommandLineTool) {
  for (const auto& f : kCliFixtures) {
    EXPECT_TRUE(verifies(f.phc, f.password)) << f.phc;
    EXPECT_FALSE(verifies(f.phc, std::string(f.password) + "x")) << f.phc;
  }
}

TEST(PasswordHash, MissingVersionMeansNineteen) {
  const std::string v19 = kCliFixtures[0].phc;
  EXPECT_TRUE(verifies(replace(v19, "$v=19", ""), kCliFixtures[0].password));
  const std::string v16 = kCliFixtures[1].phc;
  EXPECT_FALSE(verifies(replace(v16, "$v=16", ""), kCliFixtures[1].password));
}

// Each fails verification; only a string the check can run with is one sign-in could ever
// accept, and the restore's check of administrators says which.
TEST(PasswordHash, UnusableStringsCountAsWrongPassword) {
  const std::string good = kCliFixtures[0].phc;
  const std::string pw = kCliFixtures[0].password;
  const std::string hash = "$byjBcbH5j1XuJF8BZHpnsZo3g/G5RrZ3zAaLuqhtUms";
  const struct {
    std::string phc;
    bool checkable;
  } cases[] = {
      {replace(good, "argon2id", "argon2x"), false},
      {replace(good, "argon2id", "scrypt"), false},
      {replace(good, "v=19", "v=18"), false},
      {replace(good, "m=19456,t=2,p=1", "m=19456,t=2"), false},
      {replace(good, "m=19456,t=2,p=1", "m=19456,t=2,p=1,x=1"), false},
      {replace(good, "m=19456,t=2,p=1", "m=19456,t=2,p=1,p=1"), false},
      {replace(good, "m=19456", "m=lots"), false},
      {replace(good, "m=19456", "m=4"), false},
      {replace(good, "t=2", "t=0"), false},
      {replace(good, "p=1", "p=0"), false},
      {replace(good, "t=2", "t=3"), true},        // another password's cost
      {replace(good, hash, ""), false},           // no hash
      {"$argon2id$v=19$m=19456,t=2,p=1", false},  // no salt, no hash
      {replace(good, "Zml4dHVyZXNhbHQxNmIh", "Zml4dHVyZXNhbHQxNmIh."), false},  // salt not Base64
      {replace(good, "Zml4dHVyZXNhbHQxNmIh", "c2FsdA"), false},                 // 4-byte salt
      {replace(good, hash, "$AAAAAAAAAAAA"), false},                            // 9-byte hash
      {replace(good, hash, "$" + std::string(87, 'A')), false},                 // 65-byte hash
  };
  for (const auto& c : cases) {
    auto parsed = parse_phc_string(c.phc);
    ASSERT_TRUE(parsed) << c.phc;
    EXPECT_FALSE(verify_password(*parsed, pw)) << c.phc;
    EXPECT_EQ(can_verify(*parsed), c.checkable) << c.phc;
  }
  for (const auto& f : kCliFixtures) EXPECT_TRUE(can_verify(*parse_phc_string(f.phc))) << f.phc;
}

TEST(PasswordHash, TextsThatAreNoPhcString) {
  const std::string good = kCliFixtures[0].phc;
  const std::string cases[] = {
      "",
      "correct horse",
      good.substr(1),
      "$",
      replace(good, "argon2id", "Argon2id"),
      replace(good, "v=19", "v=x"),
      replace(good, "m=19456,t=2,p=1", "m=19456,,p=1"),
      good + "!",
      good + "AA",  // a hash of a length no Base64 text has
      good + "$extra",
  };
  for (const auto& c : cases) EXPECT_FALSE(parse_phc_string(c)) << c;
}

namespace {

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Each pool thread that hashes would keep its own 19 MiB from malloc in its own arena; the
// working memory is mapped and unmapped for each hash instead. The threads live at once so
// that each gets an arena of its own, as the program's pool threads do.
TEST(PasswordHash, SignInsOnManyThreadsLeaveNoWorkingMemoryResident) {
  constexpr long kOneHashKib = 19456;
  const auto text = text_from_child([]() -> std::optional<std::string> {
    const auto stored = hash_password("correct horse");
    if (!stored) return "no hash: " + stored.error();
    const auto phc = parse_phc_string(*stored);
    if (!phc) return "not a PHC string";
    const long before = resident_kib();
    long peak_growth = 0;
    for (int round = 0; round < 3; ++round) {
      std::vector<std::thread> pool;
      for (int t = 0; t < 4; ++t)
        pool.emplace_back([&] {
          (void)verify_password(*phc, "correct horse");
          (void)hash_password("correct horse");
        });
      for (auto& thread : pool) thread.join();
      peak_growth = std::max(peak_growth, resident_kib() - before);
    }
    return std::to_string(peak_growth);
  });
  ASSERT_TRUE(text);
  const long growth = std::atol(text->c_str());
  ASSERT_TRUE(growth > 0 || *text == "0" || text->starts_with('-')) << *text;
  EXPECT_LT(growth, kOneHashKib / 2) << "KiB left resident after twenty-four hashes";
}
