/*
 * Shared helpers for tests that drive a restaurant set up in a temporary folder. RestaurantTest
 * builds on TempFolderTest: it opens its own connection to the folder's database, runs the
 * first-run setup with kPassword, saves staff straight into the store and signs in by sending
 * username, password and submit in that order.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "database/access/connection.h"
#include "database/user_accounts.h"
#include "driver.h"

inline std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces are the end-of-stream iterator, so the whole file is read as raw bytes,
  // letting a test compare the file before and after.
  return {std::istreambuf_iterator<char>(in), {}};
}

inline constexpr const char* kPassword = "correct horse";

// A folder whose restaurant is set up through the messages, its administrator "admin" and any
// staff added signing in with kPassword.
class RestaurantTest : public TempFolderTest {
 protected:
  db::Connection open() {
    auto c = db::connect(db_path());
    EXPECT_TRUE(c) << c.error();
    return std::move(*c);
  }

  Driver set_up_restaurant() { return TempFolderTest::set_up_restaurant(kPassword); }

  void add_staff(const std::string& username) {
    auto saved = save_user(db_path(), std::nullopt, "Staff " + username, username, kPassword,
                           UserRole::Staff, UserStatus::Active);
    ASSERT_TRUE(saved) << saved.error();
  }

  static void sign_in(Driver& d, const std::string& username, const std::string& password) {
    d.send(Message::AuthUsernameChanged{username});
    d.send(Message::AuthPasswordChanged{password});
    d.send(Message::SignInSubmitted{});
  }
};
