#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/message.h"
#include "database/access/connection.h"
#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "temp_folder.h"
#include "ui/task.h"

// Every message a task ends in, in order.
inline std::vector<Message> messages_of(const ui::Task<Message>& task) {
  std::vector<Message> out;
  ui::run_sync<Message>(task, [&](Message m) { out.push_back(std::move(m)); });
  return out;
}

// A migrated file in a fresh folder with one staff member, for running tasks against it.
class StoreTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    auto conn = db::connect(path_);
    ASSERT_TRUE(conn) << conn.error();
    ASSERT_TRUE(run_migrations(*conn));
    ASSERT_TRUE(db::execute(
        *conn, "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, ?)",
        {"Sam", "sam", "not a hash", "staff"}));
    staff_ = conn->last_insert_rowid();
  }

  TempFolder folder_{"qv-store-task"};
  std::string path_ = (folder_.path() / "quorvanta.db").string();
  int64_t staff_ = 0;
};
