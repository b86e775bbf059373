#include "util/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TrimWhiteSpace, UnicodeWhiteSpaceAtBothEnds) {
  const struct {
    std::string_view text, trimmed;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {" a b ", "a b"},
      {"\t\n\v\f\r x \r\n", "x"},
      {"\u00a0\u2003\u3000\u2028\u0085name\u202f\u205f", "name"},
      {"\u200bname\ufeff", "\u200bname\ufeff"},  // zero-width space and BOM are not White_Space
      {"\xff x \xff", "\xff x \xff"},            // invalid bytes count as text
      {" \xe2\x80 ", "\xe2\x80"},                // a cut-off sequence is not a space
      {"\xe2\x80\x83", ""},                      // em space alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
    EXPECT_EQ(trim_white_space_view(c.text), c.trimmed) << c.text;
  }
}

TEST(ContainsWhiteSpace, AnyWhiteSpaceCharacterAnywhere) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"", false},
      {"noy", false},
      {"no y", true},
      {"noy	", true},
      {" noy", true},
      {"no　y", true},
      {"no​y", false},      // zero width space is not White_Space
      {"noÿy", false},        // U+00FF is a letter
      {"no\xc2\x85y", true},  // U+0085 (next line) is
      // Invalid bytes are never white space, also those that name white space in Latin-1
      // (0x85, 0xA0) and a truncated U+3000.
      {"no\x85y", false},
      {"no\xa0y", false},
      {"no\xe3\x80y", false},
  };
  for (const auto& c : cases) EXPECT_EQ(contains_white_space(c.text), c.expected) << c.text;
}

TEST(CharCount, CountsCodePoints) {
  EXPECT_EQ(char_count(""), 0u);
  EXPECT_EQ(char_count("abc"), 3u);
  EXPECT_EQ(char_count("ກາເຟ"), 4u);
  EXPECT_EQ(char_count("caf\u00e9"), 4u);
  EXPECT_EQ(char_count("\U0001F600"), 1u);
  EXPECT_EQ(char_count("e\u0301"), 2u);  // combining marks are characters of their own
  EXPECT_EQ(char_count("a\xff"
                       "b"),
            3u);
  EXPECT_EQ(char_count("\xe2\x80"), 1u);
  EXPECT_EQ(char_count(std::string(50, 'x') + "\u00e9"), 51u);
}

TEST(ToLowerUnicode, FullLowerCasing) {
  const struct {
    std::string_view text, lower;
  } cases[] = {
      {"", ""},
      {"Coffee LATTE", "coffee latte"},
      {"ÉCLAIR", "éclair"},
      {"ΟΔΟΣ", "οδο\u03c2"},     // final sigma
      {"İstanbul", "i̇stanbul"},  // root locale keeps the dot above
      {"ກາເຟ", "ກາເຟ"},
      {"Straße", "straße"},
      {"\xff"
       "A",
       "\xef\xbf\xbd"
       "a"},  // invalid bytes become U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(to_lower_unicode(c.text), c.lower) << c.text;
}

// Only A to Z change: SQLite takes "ÉCLAIR" and "Éclair" for two names, never "éclair".
TEST(AsciiLower, OnlyTheAsciiLettersChange) {
  const struct {
    std::string_view text, lower;
  } cases[] = {
      {"", ""},
      {"Sent To KITCHEN", "sent to kitchen"},
      {"@AZ[`az{", "@az[`az{"},  // the signs either side of the letters stay
      {"ÉCLAIR", "Éclair"},
      {"İSTANBUL", "İstanbul"},
      {"\xff"
       "A",
       "\xff"
       "a"},  // any other byte as it is, valid UTF-8 or not
  };
  for (const auto& c : cases) EXPECT_EQ(ascii_lower(c.text), c.lower) << c.text;
}

}  // namespace
