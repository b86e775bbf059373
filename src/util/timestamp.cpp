/*
 * Turns a stored timestamp into display text: every "T" becomes a space, and the text is cut after
 * the minutes.
 */
#include "util/timestamp.h"

#include <algorithm>

namespace {
constexpr size_t kMinutePrefix = 16;  // "YYYY-MM-DD HH:MM"

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::string format_timestamp(std::string_view stored) {
  std::string shown(stored);
  std::replace(shown.begin(), shown.end(), 'T', ' ');
  // A continuation byte at index 16 means a character straddles the cut, so the text stays whole.
  if (shown.size() > kMinutePrefix && !is_continuation_byte(shown[kMinutePrefix]))
    shown.resize(kMinutePrefix);
  return shown;
}
