/*
 * Trims, searches and counts UTF-8 text by code point, and lower-cases it with ICU. The helpers
 * decode one character at a time through a window of at most four bytes, forward with U8_NEXT and
 * backward with U8_PREV. An ill-formed sequence decodes to a negative code point, which is never
 * taken as white space.
 */
#include "util/text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace {

// A UTF-8 character is at most 4 bytes, so decoding through a 4-byte window gives the same
// answer as the whole text and keeps ICU's 32-bit offsets small whatever the text's length.
constexpr size_t kWindow = 4;

struct Decoded {
  UChar32 c;  // negative for an invalid sequence
  size_t bytes;
};

// Requires at < text.size(); the returned byte count is how far U8_NEXT moved, at least one, so
// every caller's loop advances.
Decoded next_char(std::string_view text, size_t at) {
  const auto length = static_cast<int32_t>(std::min(text.size() - at, kWindow));
  const auto* s = reinterpret_cast<const uint8_t*>(text.data() + at);
  int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(s, i, length, c);
  return {c, static_cast<size_t>(i)};
}

// Requires end > 0; for end = 10 the window is bytes 6 to 9, and a two-byte last character leaves
// i at 2, giving 4 - 2 = 2 bytes.
Decoded previous_char(std::string_view text, size_t end) {
  const size_t start = end - std::min(end, kWindow);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data() + start);
  auto i = static_cast<int32_t>(end - start);
  UChar32 c = 0;
  U8_PREV(s, 0, i, c);
  return {c, end - start - static_cast<size_t>(i)};
}

bool is_white_space(UChar32 c) {
  return c >= 0 && u_isUWhiteSpace(c);
}

}  // namespace

std::string_view trim_white_space_view(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = next_char(text, begin);
    if (!is_white_space(d.c)) break;
    begin += d.bytes;
  }
  size_t end = text.size();
  // Stopping at begin keeps the backward scan out of what the forward scan skipped, so an
  // all-white-space text yields an empty view.
  while (end > begin) {
    const Decoded d = previous_char(text, end);
    if (!is_white_space(d.c)) break;
    end -= d.bytes;
  }
  return text.substr(begin, end - begin);
}

std::string trim_white_space(std::string_view text) {
  return std::string(trim_white_space_view(text));
}

bool contains_white_space(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Decoded d = next_char(text, at);
    if (is_white_space(d.c)) return true;
    at += d.bytes;
  }
  return false;
}

size_t char_count(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += next_char(text, at).bytes) ++count;
  return count;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string to_lower_unicode(std::string_view text) {
  // ICU lengths are 32-bit: larger texts go through in pieces cut at character starts.
  constexpr size_t kPiece = size_t{1} << 30;
  std::string out;
  while (!text.empty()) {
    size_t cut = std::min(text.size(), kPiece);
    while (cut < text.size() && cut > 0 && U8_IS_TRAIL(static_cast<uint8_t>(text[cut]))) --cut;
    // When every byte back to the start is a trail byte, the full piece is taken rather than zero
    // bytes, which would loop forever.
    if (cut == 0) cut = std::min(text.size(), kPiece);
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(cut)));
    u.toLower(icu::Locale::getRoot());
    // toUTF8String appends, so the pieces join in order in out.
    u.toUTF8String(out);
    text.remove_prefix(cut);
  }
  return out;
}
