#pragma once

#include <string>
#include <string_view>

// SQL as other tools and other hands spell it: the same statements with their names, keywords
// and white space written otherwise, their string literals left as they are.

// Every character outside the single-quoted literals through `change`, given the one before.
template <class Change>
std::string outside_literals(std::string_view sql, Change change) {
  std::string out;
  bool in_literal = false;
  char before = ' ';
  for (char c : sql) {
    if (c == '\'') in_literal = !in_literal;
    out.push_back(in_literal || c == '\'' ? c : change(before, c));
    before = c;
  }
  return out;
}

inline bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline char ascii_upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char ascii_lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "CREATE TABLE USERS (ID INTEGER ...".
inline std::string in_capitals(std::string_view sql) {
  return outside_literals(sql, [](char, char c) { return ascii_upper_char(c); });
}

// "Create Table Users (Id Integer ...": each word's first letter a capital, the rest small.
inline std::string capitalised(std::string_view sql) {
  return outside_literals(sql, [](char before, char c) {
    const bool starts = !is_ascii_letter(before) && before != '_' && (before < '0' || before > '9');
    return starts ? ascii_upper_char(c) : ascii_lower_char(c);
  });
}

// Tabs, line feeds and carriage returns where the statement had single spaces.
inline std::string other_white_space(std::string_view sql) {
  int n = 0;
  return outside_literals(sql, [&n](char, char c) {
    if (c != ' ') return c;
    constexpr char kSpaces[] = {'\t', '\n', '\r'};
    return kSpaces[n++ % 3];
  });
}
