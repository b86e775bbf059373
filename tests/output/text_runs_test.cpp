#include "export/text_runs.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitRuns, KeepsWhatTheStandardFontsShowAndShapesTheRest) {
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"", {}},
      {"Dine in - Table 4", {{true, "Dine in - Table 4"}}},
      {"Café €5",
       {{true,
         "Caf\xE9 \x80"
         "5"}}},
      {"ສົມໃຈ ແກ້ວ", {{false, "ສົມໃຈ ແກ້ວ"}}},
      {"ສົມ Smith", {{false, "ສົມ "}, {true, "Smith"}}},
      {"Mr ສົມ", {{true, "Mr "}, {false, "ສົມ"}}},
      {"two\nlines\t!", {{true, "two lines !"}}},
      {"bad \xFF byte", {{true, "bad "}, {false, "\xEF\xBF\xBD "}, {true, "byte"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_runs(c.text), c.runs) << c.text;
}

}  // namespace
