/*
 * Checks the money and percentage readers and the formatters. parse_cents reads trimmed text as a
 * non-negative whole number of cents, and reads empty or blank text as zero. parse_discount_or_tip
 * adds a ceiling and tells a too-large amount apart from an unreadable one. parse_percent_bps
 * reads a percentage into basis points from 0 to 10000. The formatters write cents and rates with
 * two decimals, and formatted cents read back through parse_cents.
 */
#include "util/money.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ParseCents, Table) {
  // Blank text counts as zero, and White_Space around the number is trimmed. Negative zero reads
  // as zero, while any other negative is refused. More than two decimals are refused even when the
  // extra ones are zero, because the reading keeps its scale.
  const struct {
    std::string_view text;
    std::optional<int64_t> cents;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {" 12.5 ", 1250},
      {"12.50", 1250},
      {"12", 1200},
      {"+3", 300},
      {"1_000", 100000},
      {"1e2", 10000},
      {"1.5e1", 1500},
      {"-0", 0},
      {"-0.00", 0},
      {"0.05", 5},
      {"\t\u00a02.00\u3000\n", 200},  // tab, no-break space, ideographic space, line feed
      {"\u200b1", std::nullopt},      // zero-width space is not White_Space
      {"-1", std::nullopt},
      {"-0.01", std::nullopt},
      {"12.505", std::nullopt},
      {"12.500", std::nullopt},
      {"1e-3", std::nullopt},
      {"1,50", std::nullopt},
      {"$5", std::nullopt},
      {"1 000", std::nullopt},
      {"abc", std::nullopt},
      {"92233720368547758.08", std::nullopt},
      {"92233720368547758.07", INT64_MAX},
      {"\xff", std::nullopt},
      {" \xa0", std::nullopt},  // a lone continuation byte is not a space
  };
  for (const auto& c : cases) EXPECT_EQ(parse_cents(c.text), c.cents) << c.text;
}

TEST(ParseDiscountOrTip, ReadsAsParseCentsUpToTheLargestPrice) {
  // The expected refusals use the same message constants the parser returns, so the table checks
  // which refusal is given, not its wording.
  const std::string unreadable(kDiscountOrTipUnreadable);
  const std::string too_large(kDiscountOrTipTooLarge);
  // A readable, non-negative amount with at most two decimals that exceeds the largest price is
  // too large; anything that does not read that way, negatives included, is unreadable. The
  // ceiling is inclusive: 100000 gives 10,000,000 cents, while 100000.01 is too large.
  const struct {
    std::string_view text;
    Result<int64_t> cents;
  } cases[] = {
      {"", 0},
      {" 2.50 ", 250},
      {"100000", 10'000'000},
      {"100000.00", 10'000'000},
      {"1e5", 10'000'000},
      {" 100_000.0 ", 10'000'000},
      {"100000.01", fail(too_large)},
      {"100001", fail(too_large)},
      {"1.5e5", fail(too_large)},
      {"92233720368547758.07", fail(too_large)},
      {"92233720368547758.08", fail(too_large)},  // beyond cents, still a valid amount
      {"1e28", fail(too_large)},
      {"1e29", fail(unreadable)},        // beyond what the decimal reading holds
      {"100000.001", fail(unreadable)},  // three decimals do not read, whatever the size
      {"-100001", fail(unreadable)},
      {"-1", fail(unreadable)},
      {"1.505", fail(unreadable)},
      {"abc", fail(unreadable)},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_discount_or_tip(c.text), c.cents) << c.text;
}

// The refusal names the ceiling the check applies, in the figures a cashier reads.
TEST(ParseDiscountOrTip, TheRefusalNamesTheCeiling) {
  // Takes the figure after the dollar sign in the message and removes its commas, so the test
  // fails if the message names a different figure than kMaxAmountCents.
  const std::string_view text(kDiscountOrTipTooLarge);
  std::string figure(text.substr(text.find('$') + 1));
  std::erase(figure, ',');
  EXPECT_EQ(parse_cents(figure), kMaxAmountCents) << text;
}

TEST(ParsePercentBps, Table) {
  const std::string valid = "Enter valid percentages";
  const std::string range = "Percentages must be between 0 and 100 with up to 2 decimals";
  // Unreadable text, including a percent sign or a value beyond the decimal reading, gives the
  // first message. Readable values outside 0 to 100, or with more than two decimals, give the
  // range message. Basis points are hundredths of a percent, so 7.5 becomes 750.
  const struct {
    std::string_view text;
    Result<int64_t> bps;
  } cases[] = {
      {"", fail(valid)},
      {"  ", fail(valid)},
      {"abc", fail(valid)},
      {"7.5%", fail(valid)},
      {"1e29", fail(valid)},
      {"7.5", 750},
      {" 20.00 ", 2000},
      {"100", 10000},
      {"100.00", 10000},
      {"1e2", 10000},
      {"0", 0},
      {"-0", 0},
      {"0.01", 1},
      {"100.01", fail(range)},
      {"-1", fail(range)},
      {"-0.01", fail(range)},
      {"7.255", fail(range)},
      {"7.250", fail(range)},
      {"1e28", fail(range)},
      {"79228162514264337593543950335", fail(range)},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_percent_bps(c.text), c.bps) << c.text;
}

TEST(MoneyDisplay, TwoDecimalsDollarFirst) {
  // The dollar sign comes before any minus and there are no thousands separators; both ends of the
  // int64 range are covered.
  const struct {
    int64_t cents;
    std::string_view money, plain;
  } cases[] = {
      {123456, "$1234.56", "1234.56"},
      {5, "$0.05", "0.05"},
      {0, "$0.00", "0.00"},
      {-150, "$-1.50", "-1.50"},
      {-5, "$-0.05", "-0.05"},
      {100000000, "$1000000.00", "1000000.00"},
      {INT64_MAX, "$92233720368547758.07", "92233720368547758.07"},
      {INT64_MIN, "$-92233720368547758.08", "-92233720368547758.08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_money(c.cents), c.money);
    EXPECT_EQ(format_cents_plain(c.cents), c.plain);
  }
}

TEST(RateDisplay, PercentWithTwoDecimals) {
  // Basis points print as a percent with two decimals, so 725 becomes 7.25.
  EXPECT_EQ(format_rate(2000), "20.00");
  EXPECT_EQ(format_rate(750), "7.50");
  EXPECT_EQ(format_rate(725), "7.25");
  EXPECT_EQ(format_rate(10000), "100.00");
  EXPECT_EQ(format_rate(0), "0.00");
}

TEST(MoneyDisplay, ReadsBackThroughParseCents) {
  // Plain cents text reads back exactly through parse_cents for these non-negative values, up to
  // INT64_MAX.
  for (int64_t cents : {int64_t{0}, int64_t{5}, int64_t{250}, int64_t{123456}, INT64_MAX})
    EXPECT_EQ(parse_cents(format_cents_plain(cents)), cents);
}

}  // namespace
