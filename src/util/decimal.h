#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Wide enough for any magnitude the decimal type holds (below 2^96).
__extension__ typedef unsigned __int128 DecimalMagnitude;

// A typed number exactly as written: 2.50 keeps scale 2 and 2.500 scale 3.
struct Decimal {
  bool negative = false;           // never set on a zero value
  DecimalMagnitude magnitude = 0;  // below 2^96
  uint32_t scale = 0;              // digits after the point, 0 to 28
  bool operator==(const Decimal&) const = default;
};

inline constexpr uint32_t kDecimalMaxScale = 28;
inline constexpr DecimalMagnitude kDecimalMaxMagnitude = (DecimalMagnitude{1} << 96) - 1;

// The one reading of typed money and percentages: an optional sign, digits with at most one
// point and "_" after the first digit, or that followed by an exponent. Not trimmed. Digits
// beyond the 28th decimal, or beyond what 96 bits hold after the point, are rounded half up.
std::optional<Decimal> read_decimal(std::string_view text);

// The value times 100 when it has at most 2 decimals and fits a signed 64-bit integer.
std::optional<int64_t> decimal_hundredths(const Decimal& d);

bool decimal_is_zero(const Decimal& d);

// Compares the value with a whole number: negative, zero or positive like a three-way compare.
int decimal_compare_whole(const Decimal& d, int64_t whole);

// The number with its own scale: "2.50", "-0.001", "25".
std::string decimal_text(const Decimal& d);
