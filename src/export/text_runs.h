#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A piece of one line of text: bytes in the standard fonts' WinAnsi encoding (no font), or
// UTF-8 to be shaped in the fallback font of that index.
struct TextRun {
  std::optional<size_t> font;
  std::string text;
  // Characters that no font has: what the first fallback font draws in their place, U+FFFD
  // for each character with the marks on it.
  std::optional<std::string> stand_in = std::nullopt;
  bool operator==(const TextRun&) const = default;
};

// Whether a fallback font has a glyph for a character.
using FontCovers = std::function<bool(char32_t)>;

// Splits a line by the fonts that show it. A word the standard fonts show whole stays in them;
// any other word goes, character by character, to the first fallback font that has the
// character (a mark stays with its base's font where that has it); what none has becomes a run
// with a stand-in. A space after shaped text stays with it, so that the words of one script are
// shaped together. Control characters become spaces, since every text is drawn as one line;
// ill-formed UTF-8 becomes U+FFFD.
std::vector<TextRun> split_runs(std::string_view utf8, const std::vector<FontCovers>& fallbacks);
