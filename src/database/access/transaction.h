#pragma once

#include "database/access/connection.h"
#include "util/result.h"

namespace db {

// "BEGIN" (deferred: for a lock that only reads); "ROLLBACK" when dropped without a successful
// commit.
class Transaction {
 public:
  static Result<Transaction> begin(Connection& conn);
  // Takes the write lock at once, so that a writer that has read waits for another writer
  // instead of failing with "database is locked" when it comes to write.
  static Result<Transaction> begin_immediate(Connection& conn);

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
