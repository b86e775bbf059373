#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/utf8.h>

bool is_valid_utf8(std::string_view bytes);

// Calls `each` with every code point of the text and its bytes, an ill-formed sequence as -1,
// for as long as `each` returns true.
template <class Each>
void for_each_code_point(std::string_view bytes, Each each) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (!each(c, bytes.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)))) return;
  }
}

// Every ill-formed UTF-8 sequence becomes U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// C0 controls, DEL and the C1 controls U+0080 to U+009F: none of them is text to show or print.
bool is_control_character(char32_t c);

// The first control character of the text, if it has one; ill-formed sequences are skipped.
std::optional<char32_t> first_control_character(std::string_view bytes);

// A text to draw or print as one line: every control character becomes a space and every
// ill-formed sequence U+FFFD.
std::string printable_line(std::string_view bytes);
