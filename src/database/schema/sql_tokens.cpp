/*
 * Splits SQL text into word, string, number and sign tokens, each with its byte span. From these
 * it picks the CHECK and ON CONFLICT clauses out of a CREATE TABLE statement. Quoted names lose
 * their quotes and are lowered, so they compare equal to bare names, while string literals keep
 * their quotes and case. Each clause function tokenizes afresh and copies the clause's original
 * spelling back out of the spans.
 */
#include "database/schema/sql_tokens.h"

#include <array>

#include "util/text.h"

namespace {

// These pairs stay one sign, so "<=" never compares equal to "<" followed by "=".
constexpr std::array<std::string_view, 9> kTwoCharSigns = {
    "<=", ">=", "<>", "!=", "==", "||", "<<", ">>", "->"};

// Bytes from 0x80 up count as word characters, so every byte of a UTF-8 name stays inside its
// word.
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The end of a quoted run starting at `at`, where a doubled closing quote stands for itself;
// its text without the quotes.
size_t quoted_end(std::string_view sql, size_t at, char close, std::string& text) {
  size_t i = at + 1;
  while (i < sql.size()) {
    if (sql[i] == close) {
      // Brackets have no doubled-quote escape, so "]]" ends the name at its first ']'. For
      // 'it''s', text gets it's and the return points just past the last quote.
      if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
        text.push_back(close);
        i += 2;
        continue;
      }
      return i + 1;
    }
    text.push_back(sql[i++]);
  }
  // An unclosed quote reaches here and ends at the size of the text.
  return i;
}

size_t comment_end(std::string_view sql, size_t at) {
  if (sql.substr(at, 2) == "--") {
    const size_t nl = sql.find('\n', at);
    return nl == std::string_view::npos ? sql.size() : nl + 1;
  }
  const size_t close = sql.find("*/", at + 2);
  return close == std::string_view::npos ? sql.size() : close + 2;
}

size_t number_end(std::string_view sql, size_t i) {
  // Word characters and dots are all taken, so "0x1F" and "1.5e+3" each make one token; at the 'e'
  // of the latter, the sign after it is skipped as well.
  while (i < sql.size() && (is_word_char(sql[i]) || sql[i] == '.')) {
    const bool exponent = (sql[i] == 'e' || sql[i] == 'E') && i + 1 < sql.size() &&
                          (sql[i + 1] == '+' || sql[i + 1] == '-');
    i += exponent ? 2 : 1;
  }
  return i;
}

bool is_word(const SqlToken& t, std::string_view word) {
  return t.kind == SqlTokenKind::Word && t.text == word;
}

bool is_sign(const SqlToken& t, std::string_view sign) {
  return t.kind == SqlTokenKind::Sign && t.text == sign;
}

SqlClause clause(std::string_view sql, const std::vector<SqlToken>& tokens, size_t first,
                 size_t last) {
  SqlClause c;
  c.tokens.assign(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                  tokens.begin() + static_cast<std::ptrdiff_t>(last));
  // An empty clause such as "CHECK()" keeps its text empty instead of reading tokens[last - 1].
  if (first < last)
    c.text =
        std::string(sql.substr(tokens[first].begin, tokens[last - 1].end - tokens[first].begin));
  return c;
}

}  // namespace

std::vector<SqlToken> sql_tokens(std::string_view sql) {
  std::vector<SqlToken> out;
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    const size_t begin = i;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (sql.substr(i, 2) == "--" || sql.substr(i, 2) == "/*") {
      i = comment_end(sql, i);
      continue;
    }
    SqlToken t{SqlTokenKind::Sign, {}, begin, begin};
    if (c == '\'') {
      std::string body;
      i = quoted_end(sql, i, '\'', body);
      t.kind = SqlTokenKind::String;
      // The literal keeps its quotes and its doubled quotes as written. So 'a' is a String, while
      // "a" becomes the Word a.
      t.text = std::string(sql.substr(begin, i - begin));
    } else if (c == '"' || c == '`' || c == '[') {
      std::string body;
      i = quoted_end(sql, i, c == '[' ? ']' : c, body);
      t.kind = SqlTokenKind::Word;
      t.text = ascii_lower(body);
    } else if (is_digit(c) || (c == '.' && i + 1 < sql.size() && is_digit(sql[i + 1]))) {
      i = number_end(sql, i);
      t.kind = SqlTokenKind::Number;
      t.text = std::string(sql.substr(begin, i - begin));
    } else if (is_word_char(c)) {
      while (i < sql.size() && is_word_char(sql[i])) ++i;
      t.kind = SqlTokenKind::Word;
      t.text = ascii_lower(sql.substr(begin, i - begin));
    } else {
      bool two = false;
      for (std::string_view s : kTwoCharSigns) two = two || sql.substr(i, 2) == s;
      i += two ? 2 : 1;
      t.text = std::string(sql.substr(begin, i - begin));
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<SqlClause> check_clauses(std::string_view create_table) {
  const auto tokens = sql_tokens(create_table);
  std::vector<SqlClause> out;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!is_word(tokens[i], "check") || !is_sign(tokens[i + 1], "(")) continue;
    // The '(' at i + 1 raises depth to 1, and nested parentheses raise it further. The loop stops
    // at the ')' that brings it back to 0. If that never comes, j reaches the end and the clause
    // takes every remaining token.
    size_t depth = 0, j = i + 1;
    for (; j < tokens.size(); ++j) {
      if (is_sign(tokens[j], "(")) ++depth;
      if (is_sign(tokens[j], ")") && --depth == 0) break;
    }
    // The clause runs from i + 2 to j, so "CHECK (a > 0)" gives the tokens a, > and 0.
    out.push_back(clause(create_table, tokens, i + 2, j));
    // Jumping to j skips the whole expression, so a check( written inside it is not taken again.
    i = j;
  }
  return out;
}

std::vector<SqlClause> conflict_clauses(std::string_view create_table) {
  const auto tokens = sql_tokens(create_table);
  std::vector<SqlClause> out;
  for (size_t i = 0; i + 2 < tokens.size(); ++i)
    if (is_word(tokens[i], "on") && is_word(tokens[i + 1], "conflict"))
      out.push_back(clause(create_table, tokens, i, i + 3));
  return out;
}
