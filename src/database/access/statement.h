#pragma once

// Statements with bound values, run once or read row by row.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "database/access/connection.h"
#include "database/access/errors.h"
#include "database/access/row.h"
#include "util/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A bound value: NULL, a 64-bit integer (booleans as 1 or 0) or a text.
class Value {
 public:
  using Storage = std::variant<std::monostate, int64_t, std::string>;

  Value(std::nullopt_t) {}
  Value(bool b) : v_(int64_t{b ? 1 : 0}) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(int64_t)))
      Value(T n)
      : v_(static_cast<int64_t>(n)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  template <class T>
  Value(const std::optional<T>& o) : v_(o ? Value(*o).v_ : Storage{}) {}

  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

using Params = std::vector<Value>;

class Statement {
 public:
  static Result<Statement> prepare(Connection& conn, std::string_view sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters are numbered from 1, as in SQLite.
  Status bind(int index, const Value& value);
  Status bind_all(const Params& params);
  // True while a row is ready to be read.
  Result<bool> step();
  // Runs to completion and gives the number of rows changed.
  Result<int64_t> run();
  // Ready to step again from the start; bindings stay unless cleared.
  Status reset();
  void clear_bindings();

  Row row() const { return Row(stmt_, column_names_); }
  sqlite3_stmt* handle() const { return stmt_; }

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  ColumnNames column_names_;
};

// One statement with its values; gives the number of rows changed.
Result<int64_t> execute(Connection& conn, std::string_view sql, const Params& params = {});
// Several statements in one text and without values (the program's own SQL only).
Status execute_batch(Connection& conn, std::string_view sql);

template <class F>
using mapped_t = typename std::invoke_result_t<F&, const Row&>::value_type;

// Every row, each through map (const Row&) -> Result<T>.
template <class F>
Result<std::vector<mapped_t<F>>> query_all(Connection& conn, std::string_view sql,
                                           const Params& params, F map) {
  QV_TRY(auto stmt, Statement::prepare(conn, sql));
  QV_CHECK(stmt.bind_all(params));
  std::vector<mapped_t<F>> out;
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) return out;
    QV_TRY(auto value, map(stmt.row()));
    out.push_back(std::move(value));
  }
}

// The first row if there is one.
template <class F>
Result<std::optional<mapped_t<F>>> query_optional(Connection& conn, std::string_view sql,
                                                  const Params& params, F map) {
  QV_TRY(auto stmt, Statement::prepare(conn, sql));
  QV_CHECK(stmt.bind_all(params));
  QV_TRY(bool has_row, stmt.step());
  if (!has_row) return std::optional<mapped_t<F>>{};
  QV_TRY(auto value, map(stmt.row()));
  return std::optional<mapped_t<F>>{std::move(value)};
}

// The first row; none is kNoRowsText.
template <class F>
Result<mapped_t<F>> query_one(Connection& conn, std::string_view sql, const Params& params, F map) {
  QV_TRY(auto found, query_optional(conn, sql, params, std::move(map)));
  if (!found) return fail(std::string(kNoRowsText));
  return std::move(*found);
}

// The first column of the first row, read as T; no row is kNoRowsText.
template <class T>
Result<T> query_value(Connection& conn, std::string_view sql, const Params& params = {}) {
  return query_one(conn, sql, params, [](const Row& r) { return r.get<T>(0); });
}

}  // namespace db
