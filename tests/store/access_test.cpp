#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "store/temp_db.h"

using db::Row;

namespace {

template <class T>
std::function<Result<bool>(const Row&)> reads(std::string column) {
  return [column](const Row& r) { return r.get<T>(column).map([](auto&&) { return true; }); };
}

using AccessTest = TempDbTest;

}  // namespace

TEST_F(AccessTest, ConnectCreatesTheFileWithForeignKeysAndBusyTimeout) {
  ASSERT_FALSE(std::filesystem::exists(path_));
  auto conn = open();
  EXPECT_TRUE(std::filesystem::exists(path_));
  EXPECT_EQ(db::query_value<int64_t>(conn, "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(db::query_value<int64_t>(conn, "PRAGMA busy_timeout"), 5000);
}

TEST_F(AccessTest, ReadOnlyConnectionNeitherCreatesNorWrites) {
  auto missing = db::connect_read_only(path_);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "error returned from database: (code: 14) unable to open database file");
  EXPECT_FALSE(std::filesystem::exists(path_));

  {
    auto conn = open();
    ASSERT_TRUE(db::execute(conn, "CREATE TABLE t (x INTEGER)"));
  }
  auto ro = db::connect_read_only(path_);
  ASSERT_TRUE(ro) << ro.error();
  auto write = db::execute(*ro, "INSERT INTO t VALUES (1)");
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error(),
            "error returned from database: (code: 8) attempt to write a readonly database");
}

TEST_F(AccessTest, EngineErrorsCarryTheExtendedCode) {
  auto conn = open();
  ASSERT_TRUE(db::execute(conn, "CREATE TABLE u (name TEXT NOT NULL COLLATE NOCASE UNIQUE)"));
  ASSERT_TRUE(db::execute(conn, "INSERT INTO u (name) VALUES (?)", {"ana"}));
  auto dup = db::execute(conn, "INSERT INTO u (name) VALUES (?)", {"ANA"});
  ASSERT_FALSE(dup);
  EXPECT_EQ(dup.error(),
            "error returned from database: (code: 2067) UNIQUE constraint failed: u.name");

  auto bad = db::execute(conn, "SELEC 1");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "error returned from database: (code: 1) near \"SELEC\": syntax error");
  EXPECT_EQ(db::communication_error_text("Broken pipe"),
            "error communicating with database: Broken pipe");
}

TEST_F(AccessTest, ForeignKeysAreEnforced) {
  auto conn = open();
  ASSERT_TRUE(db::execute_batch(conn,
                                "CREATE TABLE p (id INTEGER PRIMARY KEY);"
                                "CREATE TABLE c (p_id INTEGER NOT NULL REFERENCES p(id));"));
  auto r = db::execute(conn, "INSERT INTO c (p_id) VALUES (?)", {7});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "error returned from database: (code: 787) FOREIGN KEY constraint failed");
}

TEST_F(AccessTest, QueriesReadColumnsByName) {
  auto conn = open();
  ASSERT_TRUE(db::execute(conn, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER)"));
  EXPECT_EQ(db::execute(conn, "INSERT INTO t (name, n) VALUES (?, ?), (?, ?)",
                        {"a", std::nullopt, std::string("b"), int64_t{42}}),
            2);
  EXPECT_EQ(conn.last_insert_rowid(), 2);

  struct R {
    int64_t id;
    std::string name;
    std::optional<int64_t> n;
  };
  auto rows = db::query_all(conn, "SELECT n, name, id FROM t ORDER BY id", {},
                            [](const Row& r) -> Result<R> {
                              QV_TRY(auto id, r.get<int64_t>("id"));
                              QV_TRY(auto name, r.get<std::string>("name"));
                              QV_TRY(auto n, r.get<std::optional<int64_t>>("n"));
                              return R{id, name, n};
                            });
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].name, "a");
  EXPECT_EQ((*rows)[0].n, std::nullopt);
  EXPECT_EQ((*rows)[1].n, 42);

  auto none = db::query_one(conn, "SELECT id FROM t WHERE id = ?", {99},
                            [](const Row& r) { return r.get<int64_t>("id"); });
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "no rows returned by a query that expected to return at least one row");
  auto maybe = db::query_optional(conn, "SELECT id FROM t WHERE id = ?", {99},
                                  [](const Row& r) { return r.get<int64_t>("id"); });
  ASSERT_TRUE(maybe);
  EXPECT_EQ(*maybe, std::nullopt);
  auto missing = db::query_value<int64_t>(conn, "SELECT id AS k FROM t");
  ASSERT_TRUE(missing);
  auto by_name = db::query_one(conn, "SELECT id AS k FROM t", {},
                               [](const Row& r) { return r.get<int64_t>("id"); });
  ASSERT_FALSE(by_name);
  EXPECT_EQ(by_name.error(), "no column found for name: id");
}

// SQLite's own rule: ASCII letters match in either case, every other character only itself.
TEST_F(AccessTest, NamesAreOneWhenTheyDifferOnlyInTheCaseOfAsciiLetters) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"authorized_by", "AUTHORIZED_BY", true},
      {"Menu_Items", "mENU_iTEMS", true},
      {"az", "AZ", true},
      {"@[`{", "@[`{", true},
      {"@", "`", false},
      {"[", "{", false},
      {"menü", "MENÜ", false},
      {"menü", "MENü", true},
      {"users", "users ", false},
      {"users", "user", false},
  };
  for (const auto& c : cases) EXPECT_EQ(db::same_name(c.a, c.b), c.same) << c.a << " " << c.b;

  // A plain column of the result is named as its table spells it.
  auto conn = open();
  ASSERT_TRUE(db::execute(conn, "CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT)"));
  ASSERT_TRUE(db::execute(conn, "INSERT INTO t (name) VALUES ('a')"));
  auto read = db::query_one(conn, "SELECT id, name FROM t", {}, [](const Row& r) {
    return r.get<int64_t>("id").and_then([&](int64_t id) {
      return r.get<std::string>("NAME").map([&](std::string n) { return n + std::to_string(id); });
    });
  });
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, "a1");
}

TEST_F(AccessTest, WrongStoredTypesFailNamingTheColumn) {
  auto conn = open();
  ASSERT_TRUE(db::execute_batch(conn,
                                "CREATE TABLE t (number INTEGER, name, big INTEGER);"
                                "INSERT INTO t VALUES ('twelve', 5, 70000);"
                                "INSERT INTO t VALUES (NULL, NULL, -1);"));
  struct Case {
    std::string sql;
    std::function<Result<bool>(const Row&)> read;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"SELECT number FROM t WHERE rowid = 1", reads<int64_t>("number"),
       "error occurred while decoding column \"number\": mismatched types; expected INTEGER, "
       "found TEXT"},
      {"SELECT name FROM t WHERE rowid = 1", reads<std::string>("name"),
       "error occurred while decoding column \"name\": mismatched types; expected TEXT, found "
       "INTEGER"},
      {"SELECT name FROM t WHERE rowid = 2", reads<std::string>("name"),
       "error occurred while decoding column \"name\": unexpected NULL where TEXT was expected"},
      {"SELECT number FROM t WHERE rowid = 2", reads<bool>("number"),
       "error occurred while decoding column \"number\": unexpected NULL where INTEGER was "
       "expected"},
      {"SELECT number AS n FROM t WHERE rowid = 1", reads<std::optional<int64_t>>("n"),
       "error occurred while decoding column \"n\": mismatched types; expected INTEGER, found "
       "TEXT"},
      {"SELECT big FROM t WHERE rowid = 1", reads<uint16_t>("big"),
       "error occurred while decoding column \"big\": value 70000 is out of range"},
      {"SELECT big FROM t WHERE rowid = 2", reads<uint8_t>("big"),
       "error occurred while decoding column \"big\": value -1 is out of range"},
  };
  for (const auto& c : cases) {
    auto r = db::query_one(conn, c.sql, {}, c.read);
    ASSERT_FALSE(r) << c.sql;
    EXPECT_EQ(r.error(), c.error) << c.sql;
  }
}

TEST_F(AccessTest, ValuesAreBoundNeverComposed) {
  auto conn = open();
  ASSERT_TRUE(db::execute(conn, "CREATE TABLE users (name TEXT, n)"));
  const std::string hostile = "1; DROP TABLE users";
  ASSERT_TRUE(db::execute(conn, "INSERT INTO users (name, n) VALUES (?, ?)", {hostile, hostile}));
  ASSERT_TRUE(
      db::execute(conn, "INSERT INTO users (name) VALUES (?)", {"x'); DROP TABLE users;--"}));
  auto names = db::query_all(conn, "SELECT name FROM users ORDER BY rowid", {},
                             [](const Row& r) { return r.get<std::string>("name"); });
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(*names, (std::vector<std::string>{hostile, "x'); DROP TABLE users;--"}));
  EXPECT_EQ(db::query_value<std::string>(conn, "SELECT typeof(n) FROM users WHERE rowid = 1"),
            "text");
}

TEST_F(AccessTest, TransactionRollsBackUnlessCommitted) {
  auto conn = open();
  ASSERT_TRUE(db::execute(conn, "CREATE TABLE t (x INTEGER NOT NULL UNIQUE)"));
  auto attempt = [&](bool commit) -> Status {
    QV_TRY(auto tx, db::Transaction::begin(conn));
    QV_CHECK(db::execute(tx.conn(), "INSERT INTO t (x) VALUES (?)", {1}));
    QV_CHECK(db::execute(tx.conn(), "INSERT INTO t (x) VALUES (?)", {2}));
    if (commit) QV_CHECK(db::execute(tx.conn(), "INSERT INTO t (x) VALUES (?)", {1}));
    return {};  // dropped without commit
  };
  ASSERT_FALSE(attempt(true));
  EXPECT_EQ(db::query_value<int64_t>(conn, "SELECT COUNT(*) FROM t"), 0);
  ASSERT_TRUE(attempt(false));
  EXPECT_EQ(db::query_value<int64_t>(conn, "SELECT COUNT(*) FROM t"), 0);

  {
    auto tx = db::Transaction::begin(conn);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(db::execute(tx->conn(), "INSERT INTO t (x) VALUES (?)", {5}));
    ASSERT_TRUE(tx->commit());
  }
  EXPECT_EQ(db::query_value<int64_t>(conn, "SELECT COUNT(*) FROM t"), 1);
  auto other = db::connect(path_);
  ASSERT_TRUE(other);
  EXPECT_EQ(db::query_value<int64_t>(*other, "SELECT x FROM t"), 5);
}

TEST_F(AccessTest, UnusableFilesGiveErrorTexts) {
  auto in_missing_folder = db::connect((dir_ / "absent" / "quorvanta.db").string());
  ASSERT_FALSE(in_missing_folder);
  EXPECT_EQ(in_missing_folder.error(),
            "error returned from database: (code: 14) unable to open database file");

  auto folder = db::connect(dir_.string());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(),
            "error returned from database: (code: 14) unable to open database file");

  { std::ofstream(path_) << "this is not a database, just some text that is long enough\n"; }
  auto text_file = db::connect(path_);
  Status used =
      text_file ? db::execute(*text_file, "SELECT COUNT(*) FROM sqlite_master").map([](int64_t) {})
                : Status(fail(text_file.error()));
  ASSERT_FALSE(used);
  EXPECT_EQ(used.error(), "error returned from database: (code: 26) file is not a database");
}

TEST_F(AccessTest, ConnectionsSeeOnlyCommittedWork) {
  auto writer = open();
  ASSERT_TRUE(db::execute(writer, "CREATE TABLE t (x INTEGER)"));
  auto reader = open();
  auto count = [&] { return db::query_value<int64_t>(reader, "SELECT COUNT(*) FROM t"); };
  {
    auto tx = db::Transaction::begin(writer);
    ASSERT_TRUE(tx) << tx.error();
    ASSERT_TRUE(db::execute(tx->conn(), "INSERT INTO t (x) VALUES (?)", {1}));
    EXPECT_EQ(count(), 0);
    ASSERT_TRUE(tx->commit());
  }
  EXPECT_EQ(count(), 1);
}
