/*
 * Checks the decimal reader and its helpers. read_decimal accepts plain and scientific notation,
 * with underscores allowed after a digit. It keeps a number as a magnitude, a scale counting its
 * decimals, and a sign. The tests cover which texts it refuses, rounding past 28 decimals, the
 * largest magnitude, and how long values drop decimals to fit. decimal_hundredths converts a
 * reading to whole hundredths within int64, and decimal_compare_whole orders a reading against a
 * whole number.
 */
#include "util/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The reading as "value@scale", or none, so a table states both at once.
std::optional<std::string> reading(std::string_view text) {
  // Unreadable text stays none rather than becoming a string, so refusals compare against
  // std::nullopt.
  const auto d = read_decimal(text);
  if (!d) return std::nullopt;
  return decimal_text(*d) + "@" + std::to_string(d->scale);
}

struct Reading {
  std::string_view text;
  std::optional<std::string> expected;
};

TEST(DecimalReading, PlainAndScientificForms) {
  // The scale counts the decimals left after the exponent moves the point, and never goes below
  // zero. For example, "2.50e1" gives 25.0 at scale 1 and "1.5e1" gives 15 at scale 0. A negative
  // zero reads as plain zero but keeps its scale.
  const Reading cases[] = {
      {"0", "0@0"},
      {"12", "12@0"},
      {"2.50", "2.50@2"},
      {"2.500", "2.500@3"},
      {"+3", "3@0"},
      {"-1", "-1@0"},
      {".5", "0.5@1"},
      {"5.", "5@0"},
      {"-.5", "-0.5@1"},
      {"1_000", "1000@0"},
      {"1__0_0.0_5_", "100.05@2"},
      {"1._5", "1.5@1"},
      {"007.10", "7.10@2"},
      {"-0", "0@0"},
      {"-0.00", "0.00@2"},
      {"+0.0", "0.0@1"},
      {"1e2", "100@0"},
      {"1E2", "100@0"},
      {"1.5e1", "15@0"},
      {"2.5e1", "25@0"},
      {"2.50e1", "25.0@1"},
      {"250E-2", "2.50@2"},
      {"1e-3", "0.001@3"},
      {"1e+3", "1000@0"},
      {"-1e-2", "-0.01@2"},
      {"-0e5", "0@0"},
      {"1_e2", "100@0"},
      {"5.e1", "50@0"},
      {"1e0000000000000000000000002", "100@0"},
  };
  for (const auto& c : cases) EXPECT_EQ(reading(c.text), c.expected) << c.text;
}

TEST(DecimalReading, RefusesEverythingElse) {
  using namespace std::literals;
  // Refused: spaces, separators other than underscore, signs anywhere but the front, a bare point
  // or sign, missing exponent digits, hex, words, full-width digits, control characters and stray
  // bytes.
  const std::string_view refused[] = {"",    " ",   " 1",    "1 ",   "1 000", ".",     "+",
                                      "-",   "+-1", "--1",   "1-",   "1+2",   "1.2.3", "1,50",
                                      "$5",  "5%",  "_1",    "+_1",  "._5",   "e2",    "1e",
                                      "1e+", "1e-", "1e2.5", "1e_2", "1e2e3", "1ee2",  "0x10",
                                      "inf", "NaN", "１",    "1\n",  "1\0"sv, "\xff",  "1\xc3"};
  for (std::string_view text : refused) {
    EXPECT_EQ(reading(text), std::nullopt) << text;
  }
}

TEST(DecimalReading, DigitsBeyondTheTwentyEighthDecimalAreRounded) {
  // The scale is capped at 28, and the 29th decimal rounds into the 28th: a trailing 4 rounds down
  // and a trailing 5 rounds up. A negative value that rounds to zero loses its sign.
  const std::string zeros27(27, '0');
  EXPECT_EQ(reading("0." + zeros27 + "14"), "0." + zeros27 + "1@28");
  EXPECT_EQ(reading("0." + zeros27 + "15"), "0." + zeros27 + "2@28");
  // Rounding can carry into the integer part: twenty-nine nines become 1 with 28 zero decimals.
  EXPECT_EQ(reading("0." + std::string(29, '9')), "1." + std::string(28, '0') + "@28");
  EXPECT_EQ(reading("0." + std::string(40, '0') + "9"), "0." + std::string(28, '0') + "@28");
  EXPECT_EQ(reading("-0." + std::string(40, '0') + "9"), "0." + std::string(28, '0') + "@28");
  EXPECT_EQ(reading("1e-30"), "0." + std::string(28, '0') + "@28");
  EXPECT_EQ(reading("5e-29"), "0." + zeros27 + "1@28");
}

TEST(DecimalReading, KeepsEighteenIntegerDigitsWithTheirDecimals) {
  // Eighteen integer digits leave room in the magnitude for the decimals given here, so none are
  // lost.
  EXPECT_EQ(reading("999999999999999999"), "999999999999999999@0");
  EXPECT_EQ(reading("-999999999999999999.99"), "-999999999999999999.99@2");
  EXPECT_EQ(reading("123456789012345678.1234567890"), "123456789012345678.1234567890@10");
  EXPECT_EQ(reading("1." + std::string(28, '5')), "1." + std::string(28, '5') + "@28");
}

TEST(DecimalReading, MagnitudeLimit) {
  // This is the largest magnitude accepted; one more is refused, whether it is written out or
  // reached through an exponent.
  EXPECT_EQ(reading("79228162514264337593543950335"), "79228162514264337593543950335@0");
  EXPECT_EQ(reading("79228162514264337593543950336"), std::nullopt);
  EXPECT_EQ(reading("1" + std::string(40, '0')), std::nullopt);
  EXPECT_EQ(reading("1e28"), "1" + std::string(28, '0') + "@0");
  EXPECT_EQ(reading("1e29"), std::nullopt);
  EXPECT_EQ(reading("1e999999999"), std::nullopt);
  // A zero significand reads as zero whatever its exponent, and a huge negative exponent rounds to
  // zero at scale 28 rather than failing.
  EXPECT_EQ(reading("0e999999999999999999999"), "0@0");
  EXPECT_EQ(reading("1e-999999999999999999999"), "0." + std::string(28, '0') + "@28");
  // Leading zeros do not count toward the limit: even 100000 of them still read as 1.
  EXPECT_EQ(reading(std::string(100000, '0') + "1"), "1@0");
}

// More significant digits than 96 bits hold: decimals are rounded off until the value fits.
TEST(DecimalReading, LongValuesLoseTrailingDecimalsNotTheirIntegerPart) {
  // Twenty-eight decimals after an eighteen-digit integer exceed the magnitude, so decimals are
  // rounded off until the value fits, keeping the integer part intact.
  const auto d = read_decimal("123456789012345678.1234567890123456789012345678");
  ASSERT_TRUE(d);
  EXPECT_EQ(decimal_text(*d), "123456789012345678.12345678901");
  EXPECT_GT(d->scale, 2u);
  // If rounding away every decimal still leaves too large a value, the reading is refused; the
  // next value fits after rounding to one decimal.
  EXPECT_EQ(reading("79228162514264337593543950335.5"), std::nullopt);
  EXPECT_EQ(reading("7922816251426433759354395033.45"), "7922816251426433759354395033.5@1");
}

TEST(DecimalHundredths, ScaleAndRange) {
  // The lambda dereferences without checking, so each text given to it must be readable.
  auto hundredths = [](std::string_view text) { return decimal_hundredths(*read_decimal(text)); };
  EXPECT_EQ(hundredths("12"), 1200);
  EXPECT_EQ(hundredths("12.5"), 1250);
  EXPECT_EQ(hundredths("-1.50"), -150);
  // A third nonzero decimal cannot be expressed in hundredths, so the result is none rather than a
  // rounded value.
  EXPECT_EQ(hundredths("1.505"), std::nullopt);
  // The range is int64 counted in hundredths: 92233720368547758.07 is INT64_MAX, and the negative
  // side reaches one hundredth further.
  EXPECT_EQ(hundredths("92233720368547758.07"), INT64_MAX);
  EXPECT_EQ(hundredths("92233720368547758.08"), std::nullopt);
  EXPECT_EQ(hundredths("-92233720368547758.08"), INT64_MIN);
  EXPECT_EQ(hundredths("-92233720368547758.09"), std::nullopt);
}

TEST(DecimalCompareWhole, OrdersAgainstWholeNumbers) {
  auto cmp = [](std::string_view text, int64_t whole) {
    return decimal_compare_whole(*read_decimal(text), whole);
  };
  EXPECT_EQ(cmp("100", 100), 0);
  EXPECT_EQ(cmp("100.00", 100), 0);
  EXPECT_GT(cmp("100.01", 100), 0);
  EXPECT_LT(cmp("99.99", 100), 0);
  EXPECT_LT(cmp("-0.01", 0), 0);
  // Negative zero compares equal to zero.
  EXPECT_EQ(cmp("-0", 0), 0);
  // Values beyond int64 still compare correctly against its extremes.
  EXPECT_GT(cmp("1e28", INT64_MAX), 0);
  EXPECT_LT(cmp("-1.5", -1), 0);
  EXPECT_GT(cmp("-0.5", -1), 0);
  EXPECT_GT(cmp("0", INT64_MIN), 0);
}

}  // namespace
