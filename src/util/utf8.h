#pragma once

#include <optional>
#include <string>
#include <string_view>

bool is_valid_utf8(std::string_view bytes);

// Every ill-formed UTF-8 sequence becomes U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// C0 controls, DEL and the C1 controls U+0080 to U+009F: none of them is text to show or print.
bool is_control_character(char32_t c);

// The first control character of the text, if it has one; ill-formed sequences are skipped.
std::optional<char32_t> first_control_character(std::string_view bytes);

// A text to draw or print as one line: every control character becomes a space and every
// ill-formed sequence U+FFFD.
std::string printable_line(std::string_view bytes);
