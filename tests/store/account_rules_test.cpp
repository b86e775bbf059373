#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "database/account_rules.h"

TEST(UserFields, Checks) {
  struct Case {
    const char* name;
    const char* username;
    const char* error;  // null: valid
    std::optional<FormError> kind;
  };
  const auto required = FormError::NameAndUsernameRequired;
  const auto spaces = FormError::UsernameHasSpaces;
  const Case cases[] = {
      {"Ann", "ann", nullptr, std::nullopt},
      {"Ann Lee", "  ann  ", nullptr, std::nullopt},
      {"", "ann", "Name and username are required", required},
      {" \t\xc2\xa0", "ann", "Name and username are required", required},
      {"Ann", "\xe3\x80\x80", "Name and username are required", required},  // ideographic space
      {"", "a b", "Name and username are required", required},
      {"Ann", "a b", "Username cannot contain spaces", spaces},
      {"Ann", "a\tb", "Username cannot contain spaces", spaces},
      {"Ann",
       "a\xc2\xa0"
       "b",
       "Username cannot contain spaces", spaces},
  };
  for (const auto& c : cases) {
    auto r = validate_user_fields(c.name, c.username);
    if (c.error == nullptr) {
      EXPECT_TRUE(r) << c.username;
    } else {
      ASSERT_FALSE(r) << c.username;
      EXPECT_EQ(r.error().text, c.error) << c.username;
      EXPECT_EQ(r.error().kind, c.kind) << c.username;
    }
  }
}

TEST(UserFields, PasswordLengthCountsCharacters) {
  EXPECT_TRUE(password_too_short("1234567"));
  EXPECT_FALSE(password_too_short("12345678"));
  EXPECT_FALSE(password_too_short("        "));
  // Eight Lao letters: 24 bytes, 8 characters; seven are too short.
  const std::string ka = "\xe0\xba\x81";
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += ka;
  EXPECT_FALSE(password_too_short(eight));
  EXPECT_TRUE(password_too_short(eight.substr(ka.size())));
}

TEST(UserFields, UniqueViolationBecomesFriendlyText) {
  const FormFailure taken = map_username_unique_error(
      "error returned from database: (code: 2067) UNIQUE constraint failed: users.username");
  EXPECT_EQ(taken.text, "That username is already in use");
  EXPECT_EQ(taken.kind, FormError::UsernameInUse);
  const FormFailure locked =
      map_username_unique_error("error returned from database: (code: 5) database is locked");
  EXPECT_EQ(locked.text, "error returned from database: (code: 5) database is locked");
  EXPECT_FALSE(locked.kind);
}
