#include "util/timestamp.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatTimestamp, CutsSecondsOnACharacterBoundary) {
  const struct {
    std::string_view stored, shown;
  } cases[] = {
      {"2024-05-01 12:30:45", "2024-05-01 12:30"},
      {"2024-05-01T12:30:45Z", "2024-05-01 12:30"},
      {"2024-05-01", "2024-05-01"},
      {"", ""},
      {"2024-05-01 12:30", "2024-05-01 12:30"},
      {"2024-05-01T12:3", "2024-05-01 12:3"},
      {"TTTTTTTTTTTTTTTTTT", "                "},
      {"2024-05-01 12:3\xc3\xa9", "2024-05-01 12:3\xc3\xa9"},         // 17 bytes, é at the end
      {"2024-05-01 12:30\xc3\xa9", "2024-05-01 12:30"},               // é begins at the 17th byte
      {"2024-05-01 12\xe0\xba\xa5:00", "2024-05-01 12\xe0\xba\xa5"},  // Lao letter ends at 16
      {"2024-05-01 12:\xe0\xba\xa5:00", "2024-05-01 12:\xe0\xba\xa5:00"},  // cut inside it
  };
  for (const auto& c : cases) EXPECT_EQ(format_timestamp(c.stored), c.shown) << c.stored;
}

}  // namespace
