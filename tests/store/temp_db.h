#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/access/statement.h"
#include "temp_folder.h"

// A fresh folder per test, removed afterwards; the database file inside it does not exist yet.
class TempDbTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  db::Connection open() {
    auto conn = db::connect(path_);
    EXPECT_TRUE(conn) << conn.error();
    return std::move(*conn);
  }

  TempFolder folder_{"qv-store"};
  std::filesystem::path dir_ = folder_.path();
  std::string path_ = (dir_ / "quorvanta.db").string();
};
