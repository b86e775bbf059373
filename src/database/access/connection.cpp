#include "database/access/connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <utility>

#include <fmt/format.h>

#include "database/access/errors.h"
#include "files/private_files.h"

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 5000;

Status enable_foreign_keys(sqlite3* handle) {
  if (sqlite3_exec(handle, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(db_error_text(handle));
  return {};
}

// SQLite makes a missing file readable by everyone, and its journals after it; made here first,
// they are the owner's alone. A file that cannot be made is left for SQLite to report.
void create_if_missing(const std::string& db_path) {
  const int fd = ::open(db_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
  if (fd >= 0) ::close(fd);
}

// "file:" and the path with every byte that could end it or read as an escape written as %XX,
// which SQLite turns back into that byte.
std::string file_uri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
    if (plain)
      uri += c;
    else
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
  }
  return uri;
}

}  // namespace

Connection::Connection(Connection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Connection::~Connection() {
  if (handle_ != nullptr) sqlite3_close_v2(handle_);
}

int64_t Connection::changes() const {
  return sqlite3_changes64(handle_);
}

int64_t Connection::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(handle_);
}

Status Connection::close() {
  if (handle_ == nullptr) return {};
  if (sqlite3_close(handle_) != SQLITE_OK) return fail(db_error_text(handle_));
  handle_ = nullptr;
  return {};
}

Result<Connection> open_connection(const std::string& db_path, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(db_path.c_str(), &raw,
                                 flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  // The handle is owned from here on, even when the open failed.
  Connection conn(raw);
  if (rc != SQLITE_OK) return fail(db_error_text(raw));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  QV_CHECK(enable_foreign_keys(raw));
  return conn;
}

Result<Connection> connect(const std::string& db_path) {
  create_if_missing(db_path);
  return open_connection(db_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Result<Connection> connect_read_only(const std::string& db_path) {
  return open_connection(db_path, SQLITE_OPEN_READONLY);
}

Result<Connection> connect_read_only_with(const std::string& db_path, std::string_view query) {
  return open_connection(fmt::format("{}?{}", file_uri(db_path), query),
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

Result<Connection> connect_in_memory() {
  return open_connection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
}

}  // namespace db
