#pragma once

// One connection per operation, opened with the same settings every time.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

struct sqlite3;

namespace db {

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
  friend Result<Connection> open_connection(const std::string& db_path, int flags);
  sqlite3* handle_ = nullptr;
};

// Read-write, creating the file owner-only when missing; foreign keys on; busy timeout 5 s. Opening
// writes nothing to an existing file: its journal mode and contents stay as found.
Result<Connection> connect(const std::string& db_path);
// The same settings on an existing file, never written and never created.
Result<Connection> connect_read_only(const std::string& db_path);
// The same through SQLite's URI form of the path, with these query parameters
// ("immutable=1"...); the path's own bytes are taken as they are.
Result<Connection> connect_read_only_with(const std::string& db_path, std::string_view query);
// A new, empty database in memory with the same settings, gone when closed.
Result<Connection> connect_in_memory();

}  // namespace db
