#pragma once

// The current row of a statement. Columns are read by name (or by position), each as the
// type the caller names; a stored value of another type is an error naming the column.
// std::optional<T> reads NULL as none.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "database/access/errors.h"
#include "util/result.h"

struct sqlite3_stmt;

namespace db {

// Whether SQLite takes the two for one name: equal but for the case of ASCII letters, every
// other character only itself.
bool same_name(std::string_view a, std::string_view b);

// The names of a statement's result columns, read once per run rather than once per row and
// column.
class ColumnNames {
 public:
  // The position of a result column of `stmt` by its name, or -1.
  int index(sqlite3_stmt* stmt, std::string_view name) const;
  // A changed schema may prepare the statement anew.
  void clear() { names_.clear(); }

 private:
  mutable std::vector<std::string> names_;
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

class Row {
 public:
  Row(sqlite3_stmt* stmt, const ColumnNames& names) : stmt_(stmt), names_(&names) {}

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

  sqlite3_stmt* stmt_;
  const ColumnNames* names_;
};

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

}  // namespace db
