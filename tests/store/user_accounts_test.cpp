/*
 * Tests saving, listing and signing in to user accounts against the fixture's file, checking the
 * returned lists, the error texts and the stored rows. The first test derives only from
 * TempDbTest, so no file exists, and it shows that field checks refuse input before any file is
 * opened. The other tests arrange accounts with add_user, act through save_user, and judge the
 * outcome by signing in, by the returned list, or by comparing row dumps taken before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/setup_and_sign_in.h"
#include "database/user_accounts.h"
#include "models/user.h"
#include "store/sql_dump.h"
#include "store/store_fixture.h"

namespace {

class UsersTest : public StoreTest {
 protected:
  // A dump of every users row, compared before and after refused saves.
  std::vector<std::string> stored_users() {
    auto c = open();
    return sql_dump::rows(c, "users");
  }
};

std::vector<std::string> usernames(const std::vector<User>& users) {
  std::vector<std::string> out;
  for (const auto& u : users) out.push_back(u.username);
  return out;
}

}  // namespace

TEST_F(TempDbTest, SaveUserChecksFieldsBeforeOpeningTheFile) {
  struct Case {
    std::optional<int64_t> id;
    const char* name;
    const char* username;
    const char* password;
    const char* error;
  };
  // Rows using the too-short "short" still get the name or username message, so those fields are
  // checked before the password. With id 7, meaning an update, the same length failure reads "New
  // password".
  const Case cases[] = {
      {std::nullopt, " ", "ann", "short", "Name and username are required"},
      {std::nullopt, "Ann", "", "short", "Name and username are required"},
      {7, "Ann", " a\tb ", "short", "Username cannot contain spaces"},
      {std::nullopt, "Ann", "ann", "", "Password must be at least 8 characters"},
      {std::nullopt, "Ann", "ann", "1234567", "Password must be at least 8 characters"},
      {7, "Ann", "ann", "1234567", "New password must be at least 8 characters"},
  };
  for (const auto& c : cases) {
    auto r =
        save_user(path_, c.id, c.name, c.username, c.password, UserRole::Staff, UserStatus::Active);
    EXPECT_EQ(error_of(r), c.error) << c.error;
  }
  // Passes only if none of the saves created the database file.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// The password of eight spaces is kept as given, not trimmed, because sign-in works with it. "Zed
// Z" comes before "amy" because bytewise the upper-case Z sorts before any lower-case letter.
TEST_F(UsersTest, CreatesTrimmedAccountsListedByNameBytewise) {
  add_user("amy", "amy");
  auto r = save_user(path_, std::nullopt, "  Zed Z ", " zed ", "        ", UserRole::Admin,
                     UserStatus::Active);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(usernames(*r), (std::vector<std::string>{"zed", "amy"}));
  EXPECT_EQ(r->front(), (User{r->front().id, "Zed Z", "zed", UserRole::Admin, UserStatus::Active}));
  EXPECT_TRUE(sign_in(path_, "zed", "        "));
}

TEST_F(UsersTest, InactiveAccountCannotSignInUntilActivated) {
  auto r = save_user(path_, std::nullopt, "Bob", "bob", "password1", UserRole::Staff,
                     UserStatus::Inactive);
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ(r->front().status, UserStatus::Inactive);
  EXPECT_EQ(error_of(sign_in(path_, "bob", "password1")), "This account is inactive");
  ASSERT_TRUE(
      save_user(path_, r->front().id, "Bob", "bob", "", UserRole::Staff, UserStatus::Active));
  EXPECT_TRUE(sign_in(path_, "bob", "password1"));
}

TEST_F(UsersTest, UpdateKeepsOrReplacesThePassword) {
  const int64_t id = add_user("Ann", "ann");
  auto kept = save_user(path_, id, "Ann B", "annb", "", UserRole::Admin, UserStatus::Active);
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept->front(), (User{id, "Ann B", "annb", UserRole::Admin, UserStatus::Active}));
  EXPECT_TRUE(sign_in(path_, "annb", kSecret));

  ASSERT_TRUE(
      save_user(path_, id, "Ann B", "annb", "new secret", UserRole::Admin, UserStatus::Active));
  // The old password now fails with the same text an unknown username would get.
  EXPECT_EQ(error_of(sign_in(path_, "annb", kSecret)), "Incorrect username or password");
  EXPECT_TRUE(sign_in(path_, "annb", "new secret"));
}

TEST_F(UsersTest, RefusalsChangeNothing) {
  const int64_t ann = add_user("Ann", "ann");
  add_user("Bob", "bob");
  const auto before = stored_users();
  struct Case {
    std::optional<int64_t> id;
    const char* username;
    const char* password;
    const char* error;
  };
  // "BOB", "Bob" and "bOb" all collide with "bob", so usernames compare without regard to case. An
  // id 100 past ann names no row, with or without a new password.
  const Case cases[] = {
      {std::nullopt, "BOB", "password1", "That username is already in use"},
      {ann, "Bob", "", "That username is already in use"},
      {ann, "bOb", "password1", "That username is already in use"},
      {ann + 100, "zed", "", "User was not found"},
      {ann + 100, "zed", "password1", "User was not found"},
  };
  for (const auto& c : cases) {
    auto r = save_user(path_, c.id, "Someone", c.username, c.password, UserRole::Admin,
                       UserStatus::Active);
    EXPECT_EQ(error_of(r), c.error) << c.username;
  }
  // Equal dumps show that no refused case wrote anything.
  EXPECT_EQ(stored_users(), before);
}

TEST_F(UsersTest, ListFailsOnUnreadableRows) {
  // Both the role and the status are invalid, and the role is the one reported.
  add_user("Ann", "ann", "manager", "away");
  EXPECT_EQ(error_of(load_users(path_)), "Invalid user role");
  // Checks stay off because the row still holds status 'away', and every check is tested on the
  // whole updated row.
  exec_unchecked("UPDATE users SET role = 'staff'");
  EXPECT_EQ(error_of(load_users(path_)), "Invalid user status");
  // Both values are now valid, so an ordinary checked update succeeds.
  exec("UPDATE users SET status = 'inactive'");
  auto r = load_users(path_);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->front().status, UserStatus::Inactive);
}
