#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text rules on Unicode code points. Bytes that are not valid UTF-8 are never white space;
// each maximal invalid sequence counts as one character.

// The text without the characters of the White_Space property at both ends.
std::string_view trim_white_space_view(std::string_view text);
std::string trim_white_space(std::string_view text);

// Whether any character of the text has the White_Space property.
bool contains_white_space(std::string_view text);

// The number of Unicode characters (code points), not bytes.
size_t char_count(std::string_view text);

// The ASCII letters in lower case and every other byte as it is: how SQLite matches words and
// names, and how a label of the program's own English reads within a sentence.
std::string ascii_lower(std::string_view text);

// Full Unicode lower-casing in the root locale, for search and sorting. Invalid UTF-8 comes
// out as U+FFFD.
std::string to_lower_unicode(std::string_view text);
