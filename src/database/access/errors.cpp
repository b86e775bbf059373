#include "database/access/errors.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace db {

std::string db_error_text(int extended_code, std::string_view message) {
  return fmt::format("error returned from database: (code: {}) {}", extended_code, message);
}

std::string db_error_text(sqlite3* handle) {
  if (handle == nullptr) return db_error_text(SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
  return db_error_text(sqlite3_extended_errcode(handle), sqlite3_errmsg(handle));
}

std::string communication_error_text(std::string_view system_text) {
  return fmt::format("error communicating with database: {}", system_text);
}

bool is_unique_error(std::string_view error_text) {
  return error_text.find("UNIQUE constraint failed") != std::string_view::npos;
}

std::string map_unique_error(std::string error_text, std::string_view friendly) {
  if (is_unique_error(error_text)) return std::string(friendly);
  return error_text;
}

std::string decode_error_text(std::string_view column, std::string_view problem) {
  return fmt::format("error occurred while decoding column \"{}\": {}", column, problem);
}

std::string out_of_range_text(std::string_view column, int64_t value) {
  return decode_error_text(column, fmt::format("value {} is out of range", value));
}

}  // namespace db
