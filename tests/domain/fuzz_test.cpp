// Generated inputs: every reader must return, and what it reads must keep its promises.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "util/decimal.h"
#include "util/money.h"
#include "util/text.h"
#include "util/timestamp.h"

namespace {

constexpr int kRounds = 20000;

class Generator {
 public:
  // Picks one of six shapes: raw bytes; characters the decimal reader treats specially; long plain
  // decimals; scientific forms with long exponents; spaces and a fixed two-byte sequence mixed
  // with digits; or hundreds of zeros or nines followed by fives.
  std::string next() {
    switch (pick(6)) {
      case 0:
        return random_bytes(pick(12));
      case 1:
        return from_alphabet("0123456789+-._eE", pick(20));
      case 2:
        return from_alphabet("0123456789", 1 + pick(80)) + "." + from_alphabet("09", pick(60));
      case 3:
        return from_alphabet("019", 1 + pick(5)) + "e" + sign() + from_alphabet("09", 1 + pick(25));
      case 4:
        return from_alphabet(" \t0.5", pick(10)) + "\xc2\xa0" + from_alphabet("12_.", pick(10));
      default:
        return sign() + std::string(pick(400), pick(2) ? '0' : '9') + "." +
               std::string(pick(40), '5');
    }
  }

 private:
  // A fixed seed makes every run produce the same sequence, so a failure reproduces.
  std::mt19937_64 rng_{20240501};

  // Returns a value from 0 to n-1; n must not be zero.
  size_t pick(size_t n) { return static_cast<size_t>(rng_() % n); }
  // A minus one time in three; otherwise plus or no sign with equal chance.
  std::string sign() { return std::string(pick(3) == 0 ? "-" : pick(2) ? "+" : ""); }
  std::string random_bytes(size_t n) {
    std::string s;
    // Keeps the low eight bits of each draw, so any byte value can appear, zero included.
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(rng_() & 0xff);
    return s;
  }
  std::string from_alphabet(std::string_view alphabet, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += alphabet[pick(alphabet.size())];
    return s;
  }
};

TEST(GeneratedInputs, ReadersReturnAndKeepTheirInvariants) {
  Generator gen;
  for (int round = 0; round < kRounds; ++round) {
    const std::string text = gen.next();
    SCOPED_TRACE(text);
    // Any reading must stay within the scale and magnitude limits, never be negative zero, and
    // read back the same from its own text.
    if (const auto d = read_decimal(text)) {
      ASSERT_LE(d->scale, kDecimalMaxScale);
      ASSERT_LE(d->magnitude, kDecimalMaxMagnitude);
      ASSERT_FALSE(d->negative && d->magnitude == 0);
      // The plain text of a reading reads back as the same number.
      ASSERT_EQ(read_decimal(decimal_text(*d)), d);
    }
    // parse_cents refuses negatives, so any value it returns is at least zero.
    if (const auto cents = parse_cents(text)) {
      ASSERT_GE(*cents, 0);
    }
    if (const auto bps = parse_percent_bps(text)) {
      ASSERT_GE(*bps, 0);
      ASSERT_LE(*bps, 10000);
    } else {
      ASSERT_NE(bps.error(), "Percentage is too large");
    }
    // Trimming returns a piece of the input, and trimming again changes nothing.
    const std::string trimmed = trim_white_space(text);
    ASSERT_NE(text.find(trimmed), std::string::npos);
    ASSERT_EQ(trim_white_space(trimmed), trimmed);
    // The character count never exceeds the byte count, even for invalid bytes.
    ASSERT_LE(char_count(text), text.size());
    (void)to_lower_unicode(text);
    // Lowercasing is called only to show that it returns on any input; format_timestamp must never
    // produce a longer text than it was given.
    ASSERT_LE(format_timestamp(text).size(), text.size());
  }
}

}  // namespace
