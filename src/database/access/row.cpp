#include "database/access/row.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace db {

namespace {

std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// A column read as "id" is "ID" where the table spells it so: SQLite names a plain column of
// the result as its table does.
int ColumnNames::index(sqlite3_stmt* stmt, std::string_view name) const {
  if (stmt == nullptr) return -1;
  if (names_.empty()) {
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
      const char* c = sqlite3_column_name(stmt, i);
      names_.emplace_back(c != nullptr ? c : "");
    }
  }
  for (size_t i = 0; i < names_.size(); ++i)
    if (same_name(names_[i], name)) return static_cast<int>(i);
  return -1;
}

int Row::column_count() const {
  return sqlite3_column_count(stmt_);
}

std::string Row::column_name(int index) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return name != nullptr ? std::string(name) : std::to_string(index);
}

Result<int> Row::index_of(std::string_view column) const {
  const int index = names_->index(stmt_, column);
  if (index < 0) return fail(fmt::format("no column found for name: {}", column));
  return index;
}

Status Row::check_index(int index) const {
  const int n = column_count();
  if (index < 0 || index >= n)
    return fail(
        fmt::format("column index out of bounds: the len is {}, but the index is {}", n, index));
  return {};
}

bool Row::null_at(int index) const {
  return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

Status Row::expect_type(int index, int sqlite_type) const {
  QV_CHECK(check_index(index));
  const int found = sqlite3_column_type(stmt_, index);
  if (found == sqlite_type) return {};
  if (found == SQLITE_NULL)
    return fail(decode_error_text(
        column_name(index),
        fmt::format("unexpected NULL where {} was expected", storage_class_name(sqlite_type))));
  return fail(decode_error_text(
      column_name(index), fmt::format("mismatched types; expected {}, found {}",
                                      storage_class_name(sqlite_type), storage_class_name(found))));
}

Result<int64_t> Row::read_int64(int index) const {
  QV_CHECK(expect_type(index, SQLITE_INTEGER));
  return static_cast<int64_t>(sqlite3_column_int64(stmt_, index));
}

Result<std::string> Row::read_text(int index) const {
  QV_CHECK(expect_type(index, SQLITE_TEXT));
  const auto* bytes = sqlite3_column_text(stmt_, index);
  const int size = sqlite3_column_bytes(stmt_, index);
  if (bytes == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
}

Result<bool> Row::is_null(std::string_view column) const {
  QV_TRY(int index, index_of(column));
  return null_at(index);
}

}  // namespace db
