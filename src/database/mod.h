#pragma once

// The store's access layer over the SQLite C API: one connection per operation,
// statements with bound values, rows read by column name, transactions that roll
// back unless committed, and the error texts that reach the user.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "models/records.h"
#include "util/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

inline constexpr std::string_view kNoRowsText =
    "no rows returned by a query that expected to return at least one row";

// "error returned from database: (code: {}) {}" with the extended result code.
std::string db_error_text(int extended_code, std::string_view message);
// The engine's last error on this connection, in the form above.
std::string db_error_text(sqlite3* handle);
// An input or output failure below the engine.
std::string communication_error_text(std::string_view system_text);
// The friendly text where a statement's error reports a failed UNIQUE constraint; any
// other error keeps its own text.
std::string map_unique_error(std::string error_text, std::string_view friendly);

class Connection {
 public:
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  sqlite3* handle() const { return handle_; }
  // Rows changed by the last finished INSERT, UPDATE or DELETE.
  int64_t changes() const;
  int64_t last_insert_rowid() const;
  // Closes now and reports a failure; the destructor closes silently otherwise.
  Status close();

 private:
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  friend Result<Connection> open_connection(const std::string& db_path, bool read_only);
  sqlite3* handle_ = nullptr;
};

// Read-write, creating the file when missing; foreign keys on; busy timeout 5 s.
Result<Connection> connect(const std::string& db_path);
// The same settings on an existing file, never written and never created.
Result<Connection> connect_read_only(const std::string& db_path);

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

class Statement;

// The current row of a statement. Columns are read by name (or by position),
// each as the type the caller names; a stored value of another type is an error
// naming the column. std::optional<T> reads NULL as none.
class Row {
 public:
  explicit Row(const Statement& stmt) : stmt_(&stmt) {}

  template <class T>
  Result<T> get(std::string_view column) const {
    QV_TRY(int index, index_of(column));
    return get<T>(index);
  }

  template <class T>
  Result<T> get(int index) const;

  Result<bool> is_null(std::string_view column) const;
  int column_count() const;

 private:
  Result<int> index_of(std::string_view column) const;
  Status check_index(int index) const;
  Status expect_type(int index, int sqlite_type) const;
  Result<int64_t> read_int64(int index) const;
  Result<std::string> read_text(int index) const;
  bool null_at(int index) const;
  std::string column_name(int index) const;

  const Statement* stmt_;
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

std::string out_of_range_text(std::string_view column, int64_t value);

template <class T>
Result<T> Row::get(int index) const {
  if constexpr (is_optional<T>::value) {
    QV_CHECK(check_index(index));
    if (null_at(index)) return T{};
    QV_TRY(auto v, get<typename T::value_type>(index));
    return T{std::move(v)};
  } else if constexpr (std::same_as<T, std::string>) {
    return read_text(index);
  } else if constexpr (std::same_as<T, bool>) {
    QV_TRY(int64_t v, read_int64(index));
    return v != 0;
  } else if constexpr (std::same_as<T, int64_t>) {
    return read_int64(index);
  } else {
    static_assert(std::integral<T>, "columns read as integers, flags or texts");
    QV_TRY(int64_t v, read_int64(index));
    if (!std::in_range<T>(v)) return fail(out_of_range_text(column_name(index), v));
    return static_cast<T>(v);
  }
}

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

  Row row() const { return Row(*this); }
  sqlite3_stmt* handle() const { return stmt_; }
  // The position of a result column by its exact name, or -1.
  int column_index(std::string_view name) const;

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  // Looked up once per run rather than once per row and column.
  mutable std::vector<std::string> column_names_;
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

// "BEGIN" (deferred); "ROLLBACK" when dropped without a successful commit.
class Transaction {
 public:
  static Result<Transaction> begin(Connection& conn);

  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  Connection& conn() const { return *conn_; }
  Status commit();

 private:
  explicit Transaction(Connection& conn) : conn_(&conn) {}
  void rollback() noexcept;
  Connection* conn_;
  bool open_ = true;
};

}  // namespace db

// The menu as every screen lists it: items with a category, by category name (ASCII
// case folded) and then item name.
Result<std::vector<MenuItem>> fetch_menu_items(db::Connection& conn);
Result<std::vector<MenuCategory>> fetch_categories(db::Connection& conn);

// Brings the file up to date, then reads everything needed before anyone signs in.
Result<InitialData> load_initial(const std::string& db_path);
