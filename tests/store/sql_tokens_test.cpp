/*
 * Tests check_clauses and conflict_clauses, which pick CHECK and ON CONFLICT clauses out of CREATE
 * TABLE text. Clause equality must ignore case, quoting style, whitespace, comments and constraint
 * names, yet still tell apart literal contents and operators. The text field keeps each clause as
 * it was written. The cases cover keywords inside string literals and comments, nested
 * parentheses, doubled quotes and an unterminated statement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/schema/sql_tokens.h"

namespace {

// Reduces clauses to their written text so expectations read as plain strings, while == on the
// clauses compares their meaning.
std::vector<std::string> texts(const std::vector<SqlClause>& clauses) {
  std::vector<std::string> out;
  for (const auto& c : clauses) out.push_back(c.text);
  return out;
}

// One table's constraints as another release or another hand may spell them.
TEST(SqlTokens, ClausesCompareByWhatTheySayNotHowTheyAreSpelt) {
  const auto own = check_clauses(
      "CREATE TABLE t (status TEXT NOT NULL CHECK(status IN ('active','inactive')), n INTEGER "
      "CHECK(n >= 0))");
  const auto respelt = check_clauses(
      "create table \"t\" (\"status\" text not null -- CHECK(no)\n check ( [STATUS] in "
      "( 'active' , 'inactive' ) ), n integer /* check(x) */ CONSTRAINT c CHECK(`n`>=0))");
  // respelt differs in case, quoting, spacing, a comment holding CHECK(no) and a constraint name,
  // yet equals own.
  EXPECT_EQ(own, respelt);
  // text keeps the respelt spelling of what is inside the parentheses, without the CHECK keyword.
  EXPECT_EQ(texts(respelt),
            (std::vector<std::string>{"[STATUS] in ( 'active' , 'inactive' )", "`n`>=0"}));

  const struct {
    const char* sql;
    std::vector<std::string> checks;
  } cases[] = {
      {"CREATE TABLE t (a TEXT DEFAULT 'CHECK(1)', b INT)", {}},
      {"CREATE TABLE t (a INT CHECK((a + 1) * 2 > (a)), CHECK (a <> 'it''s'))",
       {"(a + 1) * 2 > (a)", "a <> 'it''s'"}},
      {"CREATE TABLE t (a INT CHECK(a IN (1, 2)) NOT NULL, b INT CHECK(b <= 60 /* ) */))",
       {"a IN (1, 2)", "b <= 60"}},
      {"CREATE TABLE t (a INT CHECK(a > 0", {"a > 0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(texts(check_clauses(c.sql)), c.checks) << c.sql;

  // Another value, another case in a literal or another sign is another rule.
  for (const char* other :
       {"CREATE TABLE t (status TEXT CHECK(status IN ('Active','inactive')))",
        "CREATE TABLE t (status TEXT CHECK(status NOT IN ('active','inactive')))",
        "CREATE TABLE t (n INTEGER CHECK(n > 0))"})
    for (const auto& c : check_clauses(other))
      for (const auto& o : own) EXPECT_FALSE(c == o) << other;
}

TEST(SqlTokens, ConflictClausesAreFoundWhereverTheyStand) {
  // The conflict clause is found after UNIQUE and after NOT NULL and keeps its own case. The one
  // inside the DEFAULT literal is skipped, and ON DELETE is not taken for a conflict clause.
  EXPECT_EQ(texts(conflict_clauses(
                "CREATE TABLE t (a TEXT UNIQUE ON CONFLICT REPLACE, b INT NOT NULL on conflict "
                "ignore REFERENCES p(id) ON DELETE CASCADE, c TEXT DEFAULT 'ON CONFLICT FAIL')")),
            (std::vector<std::string>{"ON CONFLICT REPLACE", "on conflict ignore"}));
  // ON UPDATE SET NULL is a foreign-key action, not a conflict clause.
  EXPECT_TRUE(
      conflict_clauses("CREATE TABLE t (a INT REFERENCES p(id) ON UPDATE SET NULL)").empty());
}

}  // namespace
