/*
 * Gives store tests a migrated database file of their own, plus helpers that each open a fresh
 * connection on the inherited path, run one statement or query, and drop it when they return.
 * SetUp first runs the base check that the folder was made, then the migrations, so every test
 * starts on the current schema. StoreWithAccountsTest builds on that by adding three accounts
 * through add_user. exec_unchecked and add_user switch off check constraints on their own
 * connection only, so rows the schema would refuse can be arranged. The free templates turn a
 * result into text or a kind that EXPECT_EQ can compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "models/form_error.h"
#include "security/password_hash.h"
#include "store/sql_dump.h"
#include "store/temp_db.h"

// A migrated database file in a fresh folder, with plain-SQL access for arranging and checking.
class StoreTest : public TempDbTest {
 protected:
  // A failed ASSERT returns from SetUp, and gtest then skips the test body, so no test runs on a
  // half-built schema.
  void SetUp() override {
    TempDbTest::SetUp();
    auto c = open();
    auto migrated = run_migrations(c);
    ASSERT_TRUE(migrated) << migrated.error();
  }

  // No connection outlives the helper call that opened it, so nothing the fixture holds open
  // stands between a test and the code it calls.
  db::Connection open() {
    auto c = db::connect(path_);
    EXPECT_TRUE(c) << c.error();
    return std::move(*c);
  }

  void exec(const std::string& sql, const db::Params& params = {}) {
    auto c = open();
    auto r = db::execute(c, sql, params);
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }

  std::vector<std::string> texts(const std::string& sql, const db::Params& params = {}) {
    auto c = open();
    return sql_dump::texts(c, sql, params);
  }

  std::vector<std::string> rows(const std::string& table) {
    auto c = open();
    return sql_dump::rows(c, table);
  }

  std::vector<std::string> whole_file() {
    auto c = open();
    return sql_dump::whole_file(c);
  }

  // Lets a test store values that the schema's checks refuse, as an older file may hold.
  void exec_unchecked(const std::string& sql, const db::Params& params = {}) {
    auto c = open();
    ASSERT_TRUE(db::execute(c, "PRAGMA ignore_check_constraints = ON"));
    auto r = db::execute(c, sql, params);
    ASSERT_TRUE(r) << sql << ": " << r.error();
  }

  template <class T>
  T value(const std::string& sql, const db::Params& params = {}) {
    auto c = open();
    auto r = db::query_value<T>(c, sql, params);
    EXPECT_TRUE(r) << sql << ": " << r.error();
    // On failure the test is marked failed but goes on with a value-initialised T, such as 0 or an
    // empty string.
    return r ? *r : T{};
  }

  // One hash for every arranged account: hashing costs tens of milliseconds.
  static const std::string& hash_of_secret() {
    // Made on the first call and shared by every test in the process.
    static const std::string hash = *hash_password(kSecret);
    return hash;
  }

  // The defaults give an active staff account whose password is kSecret. Checks are off here, so a
  // role or status the schema refuses, such as "manager" or "away", can be stored.
  int64_t add_user(const std::string& name, const std::string& username,
                   const std::string& role = "staff", const std::string& status = "active",
                   const std::string& password_hash = hash_of_secret()) {
    auto c = open();
    EXPECT_TRUE(db::execute(c, "PRAGMA ignore_check_constraints = ON"));
    auto r = db::execute(c,
                         "INSERT INTO users (name, username, password_hash, role, status) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {name, username, password_hash, role, status});
    EXPECT_TRUE(r) << r.error();
    // The row id is read from the same connection that inserted, which is why this helper does its
    // own insert instead of calling exec.
    return c.last_insert_rowid();
  }

  static constexpr const char* kSecret = "correct horse";
};

// A staff member, an active administrator and one who no longer is.
class StoreWithAccountsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    staff_ = add_user("Sam", "sam");
    admin_ = add_user("Ada", "ada", "admin");
    // The ids are kept so tests can name each account; the third is an admin whose status is
    // inactive.
    former_admin_ = add_user("Old", "old", "admin", "inactive");
  }

  int64_t staff_ = 0, admin_ = 0, former_admin_ = 0;
};

// "(success)" makes a call that succeeded show as a readable mismatch against an expected error
// text.
template <class T>
std::string error_of(const Result<T>& r) {
  return r ? std::string("(success)") : r.error();
}
template <class T>
std::string error_of(const FormResult<T>& r) {
  return r ? std::string("(success)") : r.error().text;
}
template <class T>
std::optional<FormError> kind_of(const FormResult<T>& r) {
  // Gives nullopt on success, so a test can expect no error kind at all.
  return r ? std::nullopt : r.error().kind;
}
