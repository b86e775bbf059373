#include "export/text_runs.h"

#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const TextRun& run, std::ostream* out) {
  *out << (run.font ? std::to_string(*run.font) : "standard") << " \"" << run.text << "\"";
  if (run.stand_in) *out << " shown as \"" << *run.stand_in << "\"";
}

namespace {

// Stand-ins for the fallback fonts, in their order: Latin, Greek and Cyrillic; Lao; symbols.
const std::vector<FontCovers> kFallbacks = {
    [](char32_t c) {
      return c < 0x0530 || (c >= 0x1E00 && c < 0x1F00) || (c >= 0x2000 && c < 0x2070) ||
             c == 0xFFFD;
    },
    [](char32_t c) {
      return c == ' ' || (c >= 0x0E80 && c < 0x0F00) || (c >= 0x200B && c <= 0x200D);
    },
    [](char32_t c) { return c >= 0x2600 && c < 0x27C0; },
};
constexpr size_t kText = 0, kLao = 1, kSymbols = 2;

TEST(SplitRuns, KeepsWhatTheStandardFontsShowAndShapesTheRestInTheFirstFontThatHasIt) {
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"", {}},
      {"Dine in - Table 4", {{{}, "Dine in - Table 4"}}},
      {"Café €5",
       {{{},
         "Caf\xE9 \x80"
         "5"}}},
      {"ສົມໃຈ ແກ້ວ", {{kLao, "ສົມໃຈ ແກ້ວ"}}},
      {"ສົມ Smith", {{kLao, "ສົມ "}, {{}, "Smith"}}},
      {"Mr ສົມ", {{{}, "Mr "}, {kLao, "ສົມ"}}},
      // A word with one character Helvetica lacks is drawn whole in the fallback font.
      {"Nguyễn Thị Hồng", {{kText, "Nguyễn Thị Hồng"}}},
      {"Bob Łukasz Ślązak", {{{}, "Bob "}, {kText, "Łukasz Ślązak"}}},
      {"Зоя Иванова", {{kText, "Зоя Иванова"}}},
      {"2ແກ້ວ", {{kText, "2"}, {kLao, "ແກ້ວ"}}},
      {"Café ☕", {{{}, "Caf\xE9 "}, {kSymbols, "☕"}}},
      // A joiner stays with its Lao neighbours although the first font has it too.
      {"ສ\u200Dກ", {{kLao, "ສ\u200Dກ"}}},
      // No font has Thai: U+FFFD stands for each character with its marks.
      {"ส้มตำ Som", {{kText, "ส้มตำ", "\uFFFD\uFFFD\uFFFD\uFFFD"}, {kText, " "}, {{}, "Som"}}},
      {"Mr ก่ ສ", {{{}, "Mr "}, {kText, "ก่", "\uFFFD"}, {kText, " "}, {kLao, "ສ"}}},
      {"two\nlines\t!", {{{}, "two lines !"}}},
      {"del\x7f nel\xC2\x85 apc\xC2\x9F!", {{{}, "del  nel  apc !"}}},
      {"bad \xFF byte", {{{}, "bad "}, {kText, "\xEF\xBF\xBD "}, {{}, "byte"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_runs(c.text, kFallbacks), c.runs) << c.text;
}

}  // namespace
