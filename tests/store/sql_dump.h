#pragma once

#include <string>
#include <vector>

#include "database/access/statement.h"

// Plain-SQL views of a database file for checking it afterwards.
namespace sql_dump {

inline std::vector<std::string> texts(db::Connection& conn, const std::string& sql,
                                      const db::Params& params = {}) {
  auto rows = db::query_all(conn, sql, params, [](const db::Row& r) -> Result<std::string> {
    if (auto n = r.get<int64_t>(0)) return std::to_string(*n);
    QV_TRY(auto v, r.get<std::optional<std::string>>(0));
    return v.value_or("NULL");
  });
  return rows ? *rows : std::vector<std::string>{"error: " + rows.error()};
}

inline std::vector<std::string> columns(db::Connection& conn, const std::string& table) {
  return texts(conn, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
}

// Every row of one table, each as its quoted values joined by '|', in rowid order.
inline std::vector<std::string> rows(db::Connection& conn, const std::string& table) {
  std::string expr;
  for (const auto& c : columns(conn, table)) {
    if (!expr.empty()) expr += " || '|' || ";
    expr += "quote(\"" + c + "\")";
  }
  return texts(conn, "SELECT " + expr + " FROM \"" + table + "\" ORDER BY rowid");
}

// The schema and the content of every table. sqlite_sequence is left out: an ignored
// INSERT OR IGNORE still advances an AUTOINCREMENT counter, which no row shows.
inline std::vector<std::string> whole_file(db::Connection& conn) {
  auto out = texts(conn,
                   "SELECT type || ' ' || name || ': ' || COALESCE(sql, '') FROM "
                   "sqlite_master ORDER BY type, name");
  for (const auto& t : texts(conn,
                             "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                             "name <> 'sqlite_sequence' ORDER BY name")) {
    out.push_back("== " + t);
    for (auto& r : rows(conn, t)) out.push_back(std::move(r));
  }
  return out;
}

}  // namespace sql_dump
