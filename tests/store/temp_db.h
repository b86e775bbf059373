#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "database/mod.h"

// A fresh folder per test, removed afterwards; the database file inside it does not exist yet.
class TempDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-store-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "quorvanta.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  db::Connection open() {
    auto conn = db::connect(path_);
    EXPECT_TRUE(conn) << conn.error();
    return std::move(*conn);
  }

  std::filesystem::path dir_;
  std::string path_;
};
