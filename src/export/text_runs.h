#pragma once

#include <string>
#include <string_view>
#include <vector>

// A piece of one line of text: either bytes in the standard fonts' WinAnsi encoding, or UTF-8
// for characters those fonts cannot show, to be shaped in the embedded font.
struct TextRun {
  bool standard = true;
  std::string text;
  bool operator==(const TextRun&) const = default;
};

// Splits a line by what the standard fonts can show. A space after shaped text stays with it so
// that words of one script are shaped together; control characters become spaces, since every
// text is drawn as one line; ill-formed UTF-8 becomes U+FFFD.
std::vector<TextRun> split_runs(std::string_view utf8);
