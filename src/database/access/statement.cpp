#include "database/access/statement.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace db {

Result<Statement> Statement::prepare(Connection& conn, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(conn.handle(), sql.data(), static_cast<int>(sql.size()), 0,
                                    &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return fail(db_error_text(conn.handle()));
  }
  return Statement(conn.handle(), stmt);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      column_names_(std::move(other.column_names_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
    column_names_ = std::move(other.column_names_);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Status Statement::bind(int index, const Value& value) {
  if (stmt_ == nullptr) return {};
  int rc = SQLITE_OK;
  const auto& v = value.storage();
  if (const auto* n = std::get_if<int64_t>(&v)) {
    rc = sqlite3_bind_int64(stmt_, index, *n);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    rc = sqlite3_bind_text64(stmt_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else {
    rc = sqlite3_bind_null(stmt_, index);
  }
  if (rc != SQLITE_OK) return fail(db_error_text(db_));
  return {};
}

Status Statement::bind_all(const Params& params) {
  const int expected = stmt_ != nullptr ? sqlite3_bind_parameter_count(stmt_) : 0;
  if (static_cast<size_t>(expected) != params.size())
    return fail(fmt::format("expected {} parameters, got {}", expected, params.size()));
  for (size_t i = 0; i < params.size(); ++i) QV_CHECK(bind(static_cast<int>(i + 1), params[i]));
  return {};
}

Result<bool> Statement::step() {
  if (stmt_ == nullptr) return false;  // an empty statement text
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return fail(db_error_text(db_));
}

Result<int64_t> Statement::run() {
  for (;;) {
    QV_TRY(bool has_row, step());
    if (!has_row) break;
  }
  return static_cast<int64_t>(sqlite3_changes64(db_));
}

Status Statement::reset() {
  column_names_.clear();  // a changed schema may prepare the statement anew
  if (stmt_ != nullptr && sqlite3_reset(stmt_) != SQLITE_OK) return fail(db_error_text(db_));
  return {};
}

void Statement::clear_bindings() {
  if (stmt_ != nullptr) sqlite3_clear_bindings(stmt_);
}

Result<int64_t> execute(Connection& conn, std::string_view sql, const Params& params) {
  QV_TRY(auto stmt, Statement::prepare(conn, sql));
  QV_CHECK(stmt.bind_all(params));
  return stmt.run();
}

Status execute_batch(Connection& conn, std::string_view sql) {
  const std::string text(sql);
  if (sqlite3_exec(conn.handle(), text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(db_error_text(conn.handle()));
  return {};
}

}  // namespace db
