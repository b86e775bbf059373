/*
 * Checks the start-up helpers that turn optional inputs into a data folder, a database file path,
 * a printer host and a printer port. data_folder builds a folder under a given home folder, or
 * falls back to the current folder when there is none. database_path appends the database file
 * name to whatever folder it is given. existing_folder keeps a path only when it names a directory
 * that exists. The host and port readers fall back to none, or to a default port, when a value is
 * unset or unreadable.
 */
#include "app/startup.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace fs = std::filesystem;

using std::optional;
using std::string;

TEST(DataFolder, UnderTheHomeFolderOrTheCurrentFolder) {
  EXPECT_EQ(data_folder(string("/home/ana")), "/home/ana/Library/Application Support/Quorvanta");
  // Without a home folder the data lives in the current folder, so the database path built from it
  // is relative.
  EXPECT_EQ(data_folder(std::nullopt), ".");
  EXPECT_EQ(database_path(data_folder(std::nullopt)), "./quorvanta.db");
  EXPECT_EQ(database_path("/home/ana/Library/Application Support/Quorvanta"),
            "/home/ana/Library/Application Support/Quorvanta/quorvanta.db");
}

// The folder text is joined byte for byte and not re-encoded, so bytes that do not form valid text
// reach the database path unchanged.
TEST(DataFolder, TheDatabaseKeepsTheFoldersBytesAlsoWhereTheyAreNotUtf8) {
  EXPECT_EQ(database_path("/home/b\xff"
                          "d"),
            "/home/b\xff"
            "d/quorvanta.db");
  EXPECT_EQ(database_path("/home/\xE0\xBA\xA5\xE0\xBA\xB2\xE0\xBA\xA7"),
            "/home/\xE0\xBA\xA5\xE0\xBA\xB2\xE0\xBA\xA7/quorvanta.db");
}

TEST(HomeFolder, OnlyAnExistingFolderCounts) {
  TempFolder temp("qv-home-folder");
  ASSERT_FALSE(temp.path().empty());
  const fs::path file = temp.path() / "file";
  // A regular file inside the temporary folder shows that a path which exists but is not a
  // directory is refused.
  std::ofstream(file) << "x";
  EXPECT_EQ(existing_folder(temp.path().string()), temp.path().string());
  EXPECT_EQ(existing_folder((temp.path() / "missing").string()), std::nullopt);
  EXPECT_EQ(existing_folder(file.string()), std::nullopt);
  // An empty text and an unset value both give none, so callers fall back the same way for either.
  EXPECT_EQ(existing_folder(string("")), std::nullopt);
  EXPECT_EQ(existing_folder(std::nullopt), std::nullopt);
}

TEST(StartupPrinterHost, UsedUnchangedWhenSetValidAndNotEmpty) {
  EXPECT_EQ(startup_printer_host(std::nullopt), std::nullopt);
  EXPECT_EQ(startup_printer_host(string("")), std::nullopt);
  // Surrounding spaces are kept, not trimmed; only an empty or unreadable host is dropped.
  EXPECT_EQ(startup_printer_host(string("  192.168.1.50 ")), "  192.168.1.50 ");
  EXPECT_EQ(startup_printer_host(string("10.0.0.9")), "10.0.0.9");
  EXPECT_EQ(startup_printer_host(string("10.0.0.\xff")), std::nullopt);
}

TEST(StartupPrinterPort, OptionalPlusThenDigitsElseTheDefault) {
  struct Case {
    optional<string> value;
    uint16_t port;
  };
  // Only an optional single plus followed by ASCII digits, with a value of at most 65535, is read.
  // Anything else falls back to 9100: spaces, a minus, a second plus, letters or overflow. Leading
  // zeros may be of any length, as the last case reading 443 shows.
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
