#include "database/access/transaction.h"

#include <sqlite3.h>

#include <utility>

#include "database/access/statement.h"

namespace db {

Result<Transaction> Transaction::begin(Connection& conn) {
  QV_CHECK(execute(conn, "BEGIN"));
  return Transaction(conn);
}

Result<Transaction> Transaction::begin_immediate(Connection& conn) {
  QV_CHECK(execute(conn, "BEGIN IMMEDIATE"));
  return Transaction(conn);
}

Transaction::Transaction(Transaction&& other) noexcept
    : conn_(other.conn_), open_(std::exchange(other.open_, false)) {}

Transaction::~Transaction() {
  rollback();
}

Status Transaction::commit() {
  QV_CHECK(execute(*conn_, "COMMIT"));
  open_ = false;
  return {};
}

void Transaction::rollback() noexcept {
  if (!open_) return;
  open_ = false;
  // Some errors end the transaction inside the engine already.
  if (sqlite3_get_autocommit(conn_->handle()) == 0)
    sqlite3_exec(conn_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace db
