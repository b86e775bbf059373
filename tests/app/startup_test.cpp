#include "app/startup.h"

#include <gtest/gtest.h>

using std::optional;
using std::string;

TEST(DataFolder, UnderTheHomeFolderOrTheCurrentFolder) {
  EXPECT_EQ(data_folder(string("/home/ana")), "/home/ana/Library/Application Support/Quorvanta");
  EXPECT_EQ(data_folder(std::nullopt), ".");
  EXPECT_EQ(database_path(data_folder(std::nullopt)), "./quorvanta.db");
  EXPECT_EQ(database_path("/home/ana/Library/Application Support/Quorvanta"),
            "/home/ana/Library/Application Support/Quorvanta/quorvanta.db");
}

TEST(DataFolder, BadBytesInThePathBecomeReplacementCharacters) {
  EXPECT_EQ(database_path("/home/b\xff"
                          "d"),
            "/home/b\xEF\xBF\xBD"
            "d/quorvanta.db");
  EXPECT_EQ(database_path("/home/\xE0\xBA\xA5\xE0\xBA\xB2\xE0\xBA\xA7"),
            "/home/\xE0\xBA\xA5\xE0\xBA\xB2\xE0\xBA\xA7/quorvanta.db");
}

TEST(StartupPrinterHost, UsedUnchangedWhenSetValidAndNotEmpty) {
  EXPECT_EQ(startup_printer_host(std::nullopt), std::nullopt);
  EXPECT_EQ(startup_printer_host(string("")), std::nullopt);
  EXPECT_EQ(startup_printer_host(string("  192.168.1.50 ")), "  192.168.1.50 ");
  EXPECT_EQ(startup_printer_host(string("10.0.0.9")), "10.0.0.9");
  EXPECT_EQ(startup_printer_host(string("10.0.0.\xff")), std::nullopt);
}

TEST(StartupPrinterPort, OptionalPlusThenDigitsElseTheDefault) {
  struct Case {
    optional<string> value;
    uint16_t port;
  };
  const Case cases[] = {
      {std::nullopt, 9100},
      {"9101", 9101},
      {"+9101", 9101},
      {"0080", 80},
      {"0", 0},
      {"65535", 65535},
      {"-9101", 9100},
      {"9101 ", 9100},
      {" 9101", 9100},
      {"65536", 9100},
      {"abc", 9100},
      {"", 9100},
      {"+", 9100},
      {"++80", 9100},
      {"8o", 9100},
      {"99999999999999999999", 9100},
      {"\xff", 9100},
      {"000000000000000000443", 443},
  };
  for (const auto& c : cases)
    EXPECT_EQ(startup_printer_port(c.value), c.port) << c.value.value_or("<unset>");
}
