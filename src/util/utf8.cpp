/*
 * Validates UTF-8, rewrites ill-formed bytes as U+FFFD, and finds or blanks control characters.
 * The control-character helpers walk the text with for_each_code_point.
 */
#include "util/utf8.h"

#include <cstdint>

#include <unicode/unistr.h>
#include <unicode/ustring.h>

bool is_valid_utf8(std::string_view bytes) {
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  // With a null, zero-capacity buffer ICU only measures, so a buffer overflow still means the
  // bytes converted; empty input ends in the not-terminated warning.
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  return error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING ||
         U_SUCCESS(error);
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())))
      .toUTF8String(out);
  return out;
}

bool is_control_character(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

namespace {

bool is_control(UChar32 c) {
  return c >= 0 && is_control_character(static_cast<char32_t>(c));
}

}  // namespace

std::optional<char32_t> first_control_character(std::string_view bytes) {
  std::optional<char32_t> found;
  for_each_code_point(bytes, [&](UChar32 c, std::string_view) {
    if (is_control(c)) found = static_cast<char32_t>(c);
    // Returning false once a control is found stops the walk at the first one.
    return !found;
  });
  return found;
}

std::string printable_line(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for_each_code_point(bytes, [&](UChar32 c, std::string_view piece) {
    // Appends the UTF-8 bytes of U+FFFD for each ill-formed sequence.
    if (c < 0)
      out += "\xEF\xBF\xBD";
    else if (is_control(c))
      out += ' ';
    else
      out += piece;
    return true;
  });
  return out;
}
