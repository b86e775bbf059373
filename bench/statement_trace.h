#pragma once

// The statements an operation runs, as SQLite runs them: every connection the process opens
// is traced, and while a recording is on each statement is kept with its bound values written
// in and the connection it ran on. Replaying them through the bare C API, one connection for
// each the operation opened, is the operation's baseline: the same SQL without the program
// around it.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

struct Statement {
  int64_t connection = 0;  // numbered in the order they were opened
  std::string file;
  std::string sql;  // with the bound values written in
};

class Recorder {
 public:
  // The one recorder every connection of the process reports to.
  static Recorder& instance() {
    static Recorder r;
    return r;
  }
  // Connections opened from now on are traced.
  void install() {
    if (!installed_) sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Recorder::on_open));
    installed_ = true;
  }
  void start() {
    statements_.clear();
    recording_ = true;
  }
  std::vector<Statement> stop() {
    recording_ = false;
    return std::move(statements_);
  }

 private:
  static int on_open(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    auto& r = instance();
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Recorder::on_statement,
                     reinterpret_cast<void*>(static_cast<intptr_t>(++r.opened_)));
    return SQLITE_OK;
  }
  static int on_statement(unsigned, void* connection, void* p, void* x) {
    auto& r = instance();
    // A trigger's body reports itself as a comment: it is part of its statement.
    if (!r.recording_ || std::string_view(static_cast<const char*>(x)).starts_with("--")) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    char* sql = sqlite3_expanded_sql(stmt);
    const char* file = sqlite3_db_filename(sqlite3_db_handle(stmt), "main");
    r.statements_.push_back(
        {reinterpret_cast<intptr_t>(connection), file ? file : "", sql ? sql : sqlite3_sql(stmt)});
    sqlite3_free(sql);
    return 0;
  }

  bool installed_ = false;
  bool recording_ = false;
  int64_t opened_ = 0;
  std::vector<Statement> statements_;
};

// Runs `sql` to its end, reading every column of every row; false on any error.
inline bool run_bare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bare statement: %s: %s\n", sqlite3_errmsg(db), sql.c_str());
    return false;
  }
  int rc = 0;
  int64_t sink = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    for (int col = 0; col < sqlite3_column_count(stmt); ++col)
      sink += sqlite3_column_type(stmt, col) == SQLITE_TEXT ? sqlite3_column_bytes(stmt, col)
                                                            : sqlite3_column_int64(stmt, col);
  sqlite3_finalize(stmt);
  static volatile int64_t kept;
  kept = sink;
  if (rc != SQLITE_DONE)
    std::fprintf(stderr, "bare statement: %s: %s\n", sqlite3_errmsg(db), sql.c_str());
  return rc == SQLITE_DONE;
}

inline sqlite3* open_bare(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "bare open: %s: %s\n", file.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// The recorded statements again, each on a bare connection standing for the one it ran on.
inline bool replay(const std::vector<Statement>& statements) {
  std::map<int64_t, sqlite3*> open;
  bool ok = true;
  for (const auto& s : statements) {
    auto& db = open[s.connection];
    if (db == nullptr) db = open_bare(s.file);
    if (db == nullptr || !run_bare(db, s.sql)) {
      ok = false;
      break;
    }
  }
  for (auto& [_, db] : open) sqlite3_close(db);
  return ok;
}

}  // namespace trace
