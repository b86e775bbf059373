#include "util/money.h"

#include "util/decimal.h"
#include "util/text.h"

namespace {

// Trimmed, empty as 0, not negative, at most two decimals as written.
std::optional<Decimal> read_amount(std::string_view text) {
  const std::string_view trimmed = trim_white_space_view(text);
  if (trimmed.empty()) return Decimal{};
  const auto number = read_decimal(trimmed);
  if (!number || number->negative || number->scale > 2) return std::nullopt;
  return number;
}

}  // namespace

std::optional<int64_t> parse_cents(std::string_view text) {
  const auto number = read_amount(text);
  if (!number) return std::nullopt;
  return decimal_hundredths(*number);
}

Result<int64_t> parse_discount_or_tip(std::string_view text) {
  const auto number = read_amount(text);
  if (!number) return fail(std::string(kDiscountOrTipUnreadable));
  // Compared as written, so that an amount too large for cents is above the ceiling too; in
  // whole dollars, which the ceiling is.
  static_assert(kMaxAmountCents % 100 == 0);
  if (decimal_compare_whole(*number, kMaxAmountCents / 100) > 0)
    return fail(std::string(kDiscountOrTipTooLarge));
  return *decimal_hundredths(*number);
}

Result<int64_t> parse_percent_bps(std::string_view text) {
  const auto number = read_decimal(trim_white_space_view(text));
  if (!number) return fail("Enter valid percentages");
  if (number->negative || number->scale > 2 ||
      decimal_compare_whole(*number, kMaxRateBps / 100) > 0)
    return fail("Percentages must be between 0 and 100 with up to 2 decimals");
  const auto bps = decimal_hundredths(*number);
  if (!bps) return fail("Percentage is too large");
  return *bps;
}

std::string format_cents_plain(int64_t cents) {
  const bool negative = cents < 0;
  // Unsigned so that the most negative amount has a magnitude too.
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const uint64_t fraction = magnitude % 100;
  std::string out;
  if (negative) out += '-';
  out += std::to_string(magnitude / 100);
  out += '.';
  out += static_cast<char>('0' + fraction / 10);
  out += static_cast<char>('0' + fraction % 10);
  return out;
}

std::string format_money(int64_t cents) {
  std::string out(1, '$');
  out += format_cents_plain(cents);
  return out;
}

std::string format_rate(int64_t bps) {
  return format_cents_plain(bps);
}
