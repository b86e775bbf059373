/*
 * Parses decimal text into a Decimal whose magnitude stays within kDecimalMaxMagnitude and scale
 * within kDecimalMaxScale, then converts, compares and prints such values. The text may be plain
 * or carry an e/E exponent, and it may use underscores once a digit has appeared. read_plain and
 * read_scientific reduce it to a DigitRun of significant digits and a scale. to_decimal fits that
 * run into the type, rounding half away from zero where places after the point do not fit.
 */
#include "util/decimal.h"

#include <algorithm>

namespace {

// 10^29 is the first power of ten above 2^96.
constexpr size_t kMaxMagnitudeDigits = 29;
// Exponents are saturated here: far beyond any scale or magnitude the type can hold.
constexpr int64_t kExponentCap = 1'000'000'000'000;

// The written digits without leading zeros (empty for zero) and the count after the point.
struct DigitRun {
  bool negative = false;
  std::string digits;
  int64_t scale = 0;
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Takes an optional sign, digits with at most one point, and underscores after the first digit;
// "-1_200.50" gives digits "120050", scale 2, negative. A bare sign or point fails because no
// digit was seen.
std::optional<DigitRun> read_plain(std::string_view text) {
  DigitRun run;
  size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    run.negative = text[0] == '-';
    i = 1;
  }
  bool seen_digit = false;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      seen_digit = true;
      if (seen_point) ++run.scale;
      // Leading zeros are dropped but still counted in the scale, so "0.05" keeps digits "5" with
      // scale 2.
      if (c != '0' || !run.digits.empty()) run.digits.push_back(c);
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (c != '_' || !seen_digit) {
      return std::nullopt;
    }
  }
  if (!seen_digit) return std::nullopt;
  return run;
}

std::optional<int64_t> read_exponent(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) return std::nullopt;
    // Saturating at kExponentCap keeps value * 10 from overflowing on long exponent strings.
    value = std::min(value * 10 + (c - '0'), kExponentCap);
  }
  return negative ? -value : value;
}

std::optional<DigitRun> read_scientific(std::string_view text) {
  // A second e or E falls into the exponent part, where read_exponent rejects it.
  const size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return std::nullopt;
  auto run = read_plain(text.substr(0, e));
  const auto exponent = read_exponent(text.substr(e + 1));
  if (!run || !exponent) return std::nullopt;
  // A positive exponent moves the point right: "1.5e3" goes from scale 1 to -2.
  run->scale -= *exponent;
  return run;
}

// Adds one with carry: "999" becomes "1000".
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Drops the last `count` digits, rounding half away from zero.
void round_away(std::string& digits, int64_t count) {
  if (count <= 0) return;
  const auto size = static_cast<int64_t>(digits.size());
  // Dropping every digit leaves zero or one unit: "72" with count 2 gives "1"; with count 3 the
  // first dropped digit is an implied zero, leaving it empty.
  if (count >= size) {
    const char first_dropped = count == size ? digits.front() : '0';
    digits.clear();
    if (first_dropped >= '5') digits.assign(1, '1');
    return;
  }
  const auto keep = static_cast<size_t>(size - count);
  // "12345" with count 2 drops "45" and gives "123"; with count 1 the dropped "5" rounds it up to
  // "1235".
  const char first_dropped = digits[keep];
  digits.resize(keep);
  if (first_dropped >= '5') increment(digits);
}

std::optional<DecimalMagnitude> magnitude_of(const std::string& digits) {
  // The digit cap bounds the loop's value; a 29-digit number above kDecimalMaxMagnitude is still
  // rejected by the second check.
  if (digits.size() > kMaxMagnitudeDigits) return std::nullopt;
  DecimalMagnitude value = 0;
  for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  if (value > kDecimalMaxMagnitude) return std::nullopt;
  return value;
}

std::optional<Decimal> to_decimal(DigitRun run) {
  std::string& digits = run.digits;
  int64_t scale = run.scale;
  // Zero drops its sign and keeps a clamped scale: "-0.00" gives positive zero at scale 2, "0e5"
  // gives scale 0.
  if (digits.empty()) {
    return Decimal{false, 0,
                   static_cast<uint32_t>(std::clamp<int64_t>(scale, 0, kDecimalMaxScale))};
  }
  // A negative scale stands for trailing zeros: "15" at scale -2 becomes "1500" at scale 0. The
  // length check comes first, so a huge exponent fails rather than building a huge string.
  if (scale < 0) {
    if (static_cast<int64_t>(digits.size()) - scale > static_cast<int64_t>(kMaxMagnitudeDigits))
      return std::nullopt;
    digits.append(static_cast<size_t>(-scale), '0');
    scale = 0;
  }
  // Extra places are rounded off first; if rounding clears every digit, the result is zero at the
  // largest scale.
  if (scale > kDecimalMaxScale) {
    round_away(digits, scale - kDecimalMaxScale);
    scale = kDecimalMaxScale;
    if (digits.empty()) return Decimal{false, 0, kDecimalMaxScale};
  }
  // While the magnitude does not fit, places after the point are rounded off, at least one per
  // pass and at most enough to reach 29 digits. A carry can add a digit for the next pass. With no
  // places left, the number is too large.
  for (;;) {
    if (auto magnitude = magnitude_of(digits)) {
      return Decimal{run.negative, *magnitude, static_cast<uint32_t>(scale)};
    }
    if (scale == 0) return std::nullopt;
    const auto excess =
        static_cast<int64_t>(digits.size()) - static_cast<int64_t>(kMaxMagnitudeDigits);
    const int64_t drop = std::clamp<int64_t>(excess, 1, scale);
    round_away(digits, drop);
    scale -= drop;
  }
}

DecimalMagnitude power_of_ten(uint32_t exponent) {
  DecimalMagnitude p = 1;
  for (uint32_t i = 0; i < exponent; ++i) p *= 10;
  return p;
}

}  // namespace

std::optional<Decimal> read_decimal(std::string_view text) {
  auto run = read_plain(text);
  if (!run) run = read_scientific(text);
  if (!run) return std::nullopt;
  return to_decimal(std::move(*run));
}

// Only scales 0 to 2 convert exactly; 1.5 (magnitude 15, scale 1) becomes 150.
std::optional<int64_t> decimal_hundredths(const Decimal& d) {
  if (d.scale > 2) return std::nullopt;
  const DecimalMagnitude value = d.magnitude * power_of_ten(2 - d.scale);
  // A negative value may reach one past INT64_MAX, the magnitude of INT64_MIN; negating in
  // unsigned arithmetic avoids signed overflow.
  const auto limit = static_cast<DecimalMagnitude>(INT64_MAX) + (d.negative ? 1 : 0);
  if (value > limit) return std::nullopt;
  const auto bits = static_cast<uint64_t>(value);
  return d.negative ? static_cast<int64_t>(0 - bits) : static_cast<int64_t>(bits);
}

bool decimal_is_zero(const Decimal& d) {
  return d.magnitude == 0;
}

// Gives -1, 0 or 1 as d is below, equal to or above whole, with a negative zero counted as
// nonnegative. Any fractional remainder puts d's magnitude above, and the sign then flips it. For
// -2.5 against -2, the whole parts are both 2 and the remainder is 5, so the order is 1 and the
// result is -1.
int decimal_compare_whole(const Decimal& d, int64_t whole) {
  const bool whole_negative = whole < 0;
  const bool d_negative = d.negative && d.magnitude != 0;
  if (d_negative != whole_negative) return d_negative ? -1 : 1;
  const auto whole_abs = static_cast<DecimalMagnitude>(
      whole_negative ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole));
  const DecimalMagnitude unit = power_of_ten(d.scale);
  const DecimalMagnitude whole_part = d.magnitude / unit;
  int magnitude_order = whole_part < whole_abs ? -1 : (whole_part > whole_abs ? 1 : 0);
  if (magnitude_order == 0 && d.magnitude % unit != 0) magnitude_order = 1;
  return d_negative ? -magnitude_order : magnitude_order;
}

std::string decimal_text(const Decimal& d) {
  std::string digits;
  DecimalMagnitude m = d.magnitude;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  // Zero padding leaves a digit before the point: 5 at scale 3 becomes "0005", then "0.005".
  if (digits.size() <= d.scale) digits.insert(0, d.scale + 1 - digits.size(), '0');
  if (d.scale > 0) digits.insert(digits.size() - d.scale, 1, '.');
  if (d.negative) digits.insert(digits.begin(), '-');
  return digits;
}
