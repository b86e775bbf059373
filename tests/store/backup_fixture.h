#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "database/schema/migrations.h"
#include "folder_names.h"
#include "store/store_fixture.h"

// Files as bytes and databases as their few telling values, for backup and restore tests.

inline std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of a folder by name with its bytes; empty when there is no folder.
inline std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    out[e.path().filename().string()] = bytes_of(e.path());
  return out;
}

// The permission bits, or -1 when there is no such file.
inline int mode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A stored password in the program's form, which sign-in can check; no test signs in with it.
inline const std::string kStoredPassword =
    "$argon2id$v=19$m=19456,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

inline void run_sql(const std::string& path, const std::string& sql) {
  auto c = db::connect(path);
  ASSERT_TRUE(c) << c.error();
  auto r = db::execute_batch(*c, sql);
  ASSERT_TRUE(r) << sql << ": " << r.error();
}

// Every user's password one that sign-in can check, as a restore requires of an administrator.
inline void give_checkable_passwords(const std::string& path) {
  run_sql(path, "UPDATE users SET password_hash = '" + kStoredPassword + "'");
}

// A migrated file with its restaurant and an active administrator, as a restore requires.
inline void make_database(const std::string& path, const std::string& restaurant) {
  auto c = db::connect(path);
  ASSERT_TRUE(c) << c.error();
  ASSERT_TRUE(run_migrations(*c));
  ASSERT_TRUE(db::execute(*c, "INSERT INTO restaurant (id, name) VALUES (1, ?)", {restaurant}));
  ASSERT_TRUE(db::execute(*c,
                          "INSERT INTO users (name, username, password_hash, role) VALUES "
                          "('Ann', 'ann', ?, 'admin')",
                          {kStoredPassword}));
}

// A table of `rows` random texts of 5,000 characters, to make a file large.
inline void add_bulk(const std::string& path, int rows) {
  run_sql(path,
          "CREATE TABLE bulk (x TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
          "i + 1 FROM n WHERE i < " +
              std::to_string(rows) + ") INSERT INTO bulk SELECT hex(randomblob(2500)) FROM n");
}

inline std::string restaurant_of(const std::string& path) {
  auto c = db::connect_read_only(path);
  if (!c) return "error: " + c.error();
  auto r = db::query_value<std::string>(*c, "SELECT name FROM restaurant WHERE id = 1");
  return r ? *r : "error: " + r.error();
}

// The schema and every row of a database file, the rows in its log included.
inline std::vector<std::string> contents_of(const std::string& path) {
  auto c = db::connect_read_only(path);
  if (!c) return {"error: " + c.error()};
  return sql_dump::whole_file(*c);
}

inline std::string integrity_of(const std::string& path) {
  auto c = db::connect(path);
  if (!c) return "error: " + c.error();
  auto r = db::query_value<std::string>(*c, "PRAGMA integrity_check");
  return r ? *r : "error: " + r.error();
}

// A live database whose restaurant is "Live", with its administrator, and its backups folder
// beside it.
class BackupTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    exec("INSERT INTO restaurant (id, name) VALUES (1, 'Live')");
    exec("INSERT INTO users (name, username, password_hash, role) VALUES ('Lee', 'lee', '" +
         kStoredPassword + "', 'admin')");
  }
  std::filesystem::path backups() const { return dir_ / "quorvanta-backups"; }
  std::string other(const std::string& name) const { return (dir_ / name).string(); }
  // A restorable file of that name beside the live one, as make_database makes it.
  std::string other_database(const std::string& name, const std::string& restaurant) const {
    std::string path = other(name);
    make_database(path, restaurant);
    return path;
  }

  // The files a backup or restore writes before it renames them into place, with their logs.
  std::vector<std::string> temp_files() const {
    std::vector<std::string> found;
    for (const auto& folder : {dir_, backups()})
      for (const auto& name : names_in(folder))
        if (name.find(".part") != std::string::npos) found.push_back(name);
    return found;
  }

  // The live file's bytes, the backups folder and the names beside the live file.
  struct Snapshot {
    std::string live;
    std::map<std::string, std::string> folder;
    std::vector<std::string> beside;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() const {
    return {bytes_of(path_), folder_contents(backups()), names_in(dir_)};
  }
};
