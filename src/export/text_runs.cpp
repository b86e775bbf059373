#include "export/text_runs.h"

#include <unicode/uchar.h>

#include <qpdf/QUtil.hh>

#include "util/utf8.h"

namespace {

struct Character {
  char32_t code = 0;
  std::string_view utf8;
};

// The characters of valid UTF-8, each with its bytes.
std::vector<Character> characters(std::string_view text) {
  std::vector<Character> out;
  for_each_code_point(text, [&](UChar32 c, std::string_view bytes) {
    out.push_back({static_cast<char32_t>(c), bytes});
    return true;
  });
  return out;
}

// Marks and joiners belong to the character before them.
bool joins_previous(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0 || c == 0x200C ||
         c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void append(std::vector<TextRun>& runs, std::optional<size_t> font, std::string_view text) {
  if (runs.empty() || runs.back().font != font || runs.back().stand_in) runs.push_back({font, {}});
  runs.back().text += text;
}

// A character that no font has, with the marks that follow it, shows as one U+FFFD.
void append_missing(std::vector<TextRun>& runs, const Character& c, bool joins) {
  if (runs.empty() || !runs.back().stand_in) runs.push_back({0, {}, std::string()});
  runs.back().text += c.utf8;
  if (!joins || runs.back().stand_in->empty()) *runs.back().stand_in += kReplacement;
}

std::optional<size_t> first_covering(const std::vector<FontCovers>& fallbacks, char32_t c) {
  for (size_t i = 0; i < fallbacks.size(); ++i)
    if (fallbacks[i](c)) return i;
  return std::nullopt;
}

void append_shaped_word(std::vector<TextRun>& runs, const std::vector<Character>& word,
                        const std::vector<FontCovers>& fallbacks) {
  std::optional<size_t> previous;
  bool previous_missing = false;
  for (const Character& c : word) {
    const bool joins = joins_previous(c.code);
    std::optional<size_t> font;
    if (joins && previous_missing) {
      append_missing(runs, c, true);
      continue;
    }
    // A mark keeps its base's font when that font covers it, even if an earlier fallback covers it
    // too.
    if (joins && previous && fallbacks[*previous](c.code)) font = previous;
    if (!font) font = first_covering(fallbacks, c.code);
    previous_missing = !font;
    previous = font;
    if (font)
      append(runs, font, c.utf8);
    else
      append_missing(runs, c, joins);
  }
}

void append_word(std::vector<TextRun>& runs, const std::vector<Character>& word,
                 const std::vector<FontCovers>& fallbacks) {
  if (word.empty()) return;
  std::string utf8;
  for (const Character& c : word) utf8 += c.utf8;
  std::string win_ansi;
  // With no fallbacks the lossy conversion is kept, and characters WinAnsi cannot hold are written
  // as '?'.
  if (fallbacks.empty() || QUtil::utf8_to_win_ansi(utf8, win_ansi, '?')) {
    append(runs, std::nullopt, win_ansi);
  } else {
    append_shaped_word(runs, word, fallbacks);
  }
}

}  // namespace

std::vector<TextRun> split_runs(std::string_view utf8, const std::vector<FontCovers>& fallbacks) {
  const std::string line = printable_line(utf8);
  std::vector<TextRun> runs;
  std::vector<Character> word;
  for (const Character& c : characters(line)) {
    if (c.code != ' ') {
      word.push_back(c);
      continue;
    }
    append_word(runs, word, fallbacks);
    word.clear();
    // A space takes the last run's fallback font, or the standard fonts after WinAnsi text.
    const bool after_shaped = !runs.empty() && runs.back().font;
    append(runs, after_shaped ? runs.back().font : std::nullopt, " ");
  }
  // The last word has no space after it, so it is added here.
  append_word(runs, word, fallbacks);
  return runs;
}
