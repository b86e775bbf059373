/*
 * Tests path and text helpers: sibling_dir names a folder beside a database file after that file's
 * stem, and the UTF-8 helpers check text, replace bad bytes and make one printable line. Each
 * table row gives an input and the exact string expected back.
 */
#include "util/paths.h"

#include <gtest/gtest.h>

#include "util/utf8.h"

TEST(SiblingDir, BesideTheDatabaseNamedAfterItsStem) {
  struct Case {
    const char* db;
    const char* suffix;
    const char* folder;
  };
  // Only the last extension is dropped, a bare name is placed under "./", and a name that is only
  // ".db" is kept whole. An empty name, a path ending in a slash or a name with invalid bytes
  // falls back to one fixed stem.
  const Case cases[] = {
      {"/data/pos.db", "exports", "/data/pos-exports"},
      {"pos.db", "exports", "./pos-exports"},
      {"/data/archive.tar.db", "exports", "/data/archive.tar-exports"},
      {"/data/.db", "exports", "/data/.db-exports"},
      {"/data/quorvanta.db", "backups", "/data/quorvanta-backups"},
      {"/data/plain", "backups", "/data/plain-backups"},
      {"/data/", "exports", "/data/quorvanta-exports"},
      {"", "exports", "./quorvanta-exports"},
      {"/data/..", "exports", "/data/..-exports"},
      {"/data/b\xff"
       "d.db",
       "exports", "/data/quorvanta-exports"},
  };
  // The database path is printed on failure, since many rows share a suffix.
  for (const auto& c : cases) EXPECT_EQ(sibling_dir(c.db, c.suffix), c.folder) << c.db;
}

TEST(Utf8, ValidityAndReplacement) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9 \xE0\xBA\xA5"));
  // Each of these byte strings must be rejected.
  for (const char* bad : {"\xff", "\xC0\xAF", "\xED\xA0\x80", "\xE0\xBA",
                          "a\x80"
                          "b"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  // The stray byte is replaced by the three-byte replacement character; the letters around it are
  // kept.
  const std::string stray = std::string("a\x80") + "b";
  EXPECT_EQ(lossy_utf8(stray), std::string("a\xEF\xBF\xBD") + "b");
  EXPECT_EQ(lossy_utf8("caf\xC3\xA9"), "caf\xC3\xA9");
}

// Each control character becomes exactly one space, so "\r\n" becomes two.
TEST(Utf8, APrintableLineHasASpaceForEachControlCharacter) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"", ""},
      {"Noodle soup \xE0\xBB\x80\xE0\xBA\x9D", "Noodle soup \xE0\xBB\x80\xE0\xBA\x9D"},
      {std::string("cut\x1d\x56\x41\x00!", 8), "cut VA !"},
      {"tab\tbell\a\r\n", "tab bell   "},
      {"\x1f\x20\x7e\x7f", "  ~ "},  // US, space, tilde, DEL
      {"\xC2\x80|\xC2\x85|\xC2\x9F|\xC2\xA0",
       " | | |\xC2\xA0"},  // C1 controls; no-break space stays
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
  };
  // The explicit length 8 keeps the embedded NUL in the input, and it too becomes one space.
  for (const auto& c : cases) EXPECT_EQ(printable_line(c.text), c.line) << c.text;
}
