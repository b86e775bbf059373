#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words, names, literals and signs of an SQL text, as SQLite reads them, so that two
// statements can be compared by what they say rather than by how they are spelt.

enum class SqlTokenKind { Word, String, Number, Sign };

struct SqlToken {
  SqlTokenKind kind;
  // Words and names, quoted or not, in lower case without quotes; literals and signs as written.
  std::string text;
  // Where it stands in the statement, so that a clause can be shown as the file spells it.
  size_t begin = 0, end = 0;
  bool operator==(const SqlToken& o) const { return kind == o.kind && text == o.text; }
};

// White space and comments are dropped. A name in double quotes, brackets or back-ticks reads
// as the same name unquoted; an unfinished quote or comment runs to the end of the text.
std::vector<SqlToken> sql_tokens(std::string_view sql);

// One clause of a CREATE TABLE statement: its tokens, to compare, and its text as written.
struct SqlClause {
  std::vector<SqlToken> tokens;
  std::string text;
  bool operator==(const SqlClause& o) const { return tokens == o.tokens; }
};

// The expressions of every CHECK, column or table constraint alike, without their parentheses.
std::vector<SqlClause> check_clauses(std::string_view create_table);

// Every "ON CONFLICT <resolution>" of the table's constraints.
std::vector<SqlClause> conflict_clauses(std::string_view create_table);
