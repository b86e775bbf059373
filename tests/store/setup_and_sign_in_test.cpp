/*
 * Checks first-run setup and sign-in against real store files: what setup_restaurant validates and
 * writes, the order in which sign_in reads a user's status, password hash and name, and which
 * stored Argon2 strings it accepts. Every refusal is asserted by its exact text and, where given,
 * its FormError kind. Setup runs before any file exists, then after users or a bare restaurant row
 * are inserted; sign-in cases insert users with add_user and sometimes overwrite columns with
 * blobs to show which step reads which column. The last test ties sign_in_obstacle to sign_in, so
 * a restore's verdict on an account matches what sign-in then does.
 */
#include <gtest/gtest.h>

#include <argon2.h>

#include <filesystem>

#include <fmt/format.h>

#include "database/setup_and_sign_in.h"
#include "database/user_accounts.h"
#include "models/user.h"
#include "store/sql_dump.h"
#include "store/store_fixture.h"

namespace {

struct SetupCase {
  const char* restaurant;
  const char* phone;
  const char* name;
  const char* username;
  const char* password;
  const char* error;
  FormError kind;
};

// A phone exactly at the 40-character limit.
const std::string k40(40, '7');

class SetupTest : public StoreTest {};
class SignInTest : public StoreTest {};

}  // namespace

TEST_F(TempDbTest, SetupChecksFieldsBeforeOpeningTheFile) {
  // 41 characters inside the spaces, so it stays too long after trimming; it rides along in most
  // cases to show the phone check runs last.
  const std::string k41 = " " + std::string(41, '7') + " ";
  // Checks run in the order restaurant name, name and username, spaces in the username, password
  // length, phone length; each case breaks its own check and usually later ones too, so only the
  // first failing check may be reported.
  const SetupCase cases[] = {
      {"  ", k41.c_str(), "", "a b", "short", "Restaurant name is required",
       FormError::RestaurantNameRequired},
      {"Cafe", k41.c_str(), "", "ann", "short", "Name and username are required",
       FormError::NameAndUsernameRequired},
      {"Cafe", "", "Ann", "   ", "password", "Name and username are required",
       FormError::NameAndUsernameRequired},
      {"Cafe", k41.c_str(), "Ann",
       "a\xc2\xa0"
       "b",
       "short", "Username cannot contain spaces", FormError::UsernameHasSpaces},
      {"Cafe", k41.c_str(), "Ann", "ann", "1234567", "Password must be at least 8 characters",
       FormError::PasswordTooShort},
      {"Cafe", k41.c_str(), "Ann", "ann", "password",
       "Restaurant phone cannot exceed 40 characters", FormError::RestaurantPhoneTooLong},
  };
  for (const auto& c : cases) {
    auto r = setup_restaurant(path_, c.restaurant, c.phone, c.name, c.username, c.password);
    EXPECT_EQ(error_of(r), c.error) << c.error;
    EXPECT_EQ(kind_of(r), c.kind) << c.error;
  }
  // No case got as far as opening the store, so the file at path_ was never created.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SetupTest, WritesRestaurantAndFirstAdministrator) {
  const std::string eight_lao =
      "\xe0\xba\x81\xe0\xba\x82\xe0\xba\x84\xe0\xba\x87\xe0\xba\x88"
      "\xe0\xba\x8a\xe0\xba\x8d\xe0\xba\x94";
  // Every field but the password has outer whitespace, and the phone is 40 characters once its
  // spaces and tab are trimmed; the stored rows and the returned User hold the trimmed values.
  auto r =
      setup_restaurant(path_, "  Cafe Lane ", "  " + k40 + "\t", " Ann Lee ", " ann ", eight_lao);
  ASSERT_TRUE(r) << error_of(r);
  // The first account gets id 1, the admin role and active status.
  EXPECT_EQ(*r, (User{1, "Ann Lee", "ann", UserRole::Admin, UserStatus::Active}));
  auto c = open();
  EXPECT_EQ(sql_dump::texts(c, "SELECT name || '|' || phone FROM restaurant"),
            std::vector<std::string>{"Cafe Lane|" + k40});
  EXPECT_EQ(sql_dump::texts(c,
                            "SELECT name || '|' || username || '|' || role || '|' || status "
                            "FROM users"),
            std::vector<std::string>{"Ann Lee|ann|admin|active"});
  // Signing in with the same password returns the very User that setup returned.
  EXPECT_EQ(sign_in(path_, "ann", eight_lao), *r);
}

TEST_F(SetupTest, AcceptsShortestPasswordAndEmptyPhone) {
  // Eight spaces pass as an eight-character password: unlike the other fields, the password is not
  // trimmed before its length check.
  auto r = setup_restaurant(path_, "Cafe", "", "Ann", "ann", "        ");
  ASSERT_TRUE(r) << error_of(r);
  EXPECT_TRUE(sign_in(path_, "ann", "        "));
  // An empty phone is stored as empty text.
  EXPECT_EQ(value<std::string>("SELECT phone FROM restaurant"), "");
}

TEST_F(SetupTest, RefusedOnceAnyUserExists) {
  ASSERT_TRUE(setup_restaurant(path_, "Cafe", "123", "Ann", "ann", "password1"));
  auto c = open();
  // A dump of the whole file, compared after the refused second setup to show it writes nothing.
  const auto before = sql_dump::whole_file(c);
  auto again = setup_restaurant(path_, "Other", "456", "Bob", "bob", "password2");
  EXPECT_EQ(error_of(again), "Restaurant setup has already been completed");
  EXPECT_EQ(kind_of(again), FormError::SetupAlreadyCompleted);
  EXPECT_EQ(sql_dump::whole_file(c), before);
}

// A file whose users are gone shows the setup card; its setup is the only way on.
TEST_F(SetupTest, ARestaurantRowWithoutUsersIsSetUpAnew) {
  // A restaurant row with id 1 but no users.
  exec("INSERT INTO restaurant (id, name, phone) VALUES (1, 'Old', '111')");
  auto r = setup_restaurant(path_, " Cafe ", " 222 ", "Ann", "ann", "password1");
  ASSERT_TRUE(r) << error_of(r);
  // Setup overwrites that row's values rather than adding a second row, so id 1 remains.
  EXPECT_EQ(texts("SELECT id || '|' || name || '|' || phone FROM restaurant"),
            std::vector<std::string>{"1|Cafe|222"});
  EXPECT_TRUE(sign_in(path_, "ann", "password1"));
}

TEST_F(SignInTest, Outcomes) {
  // add_user's defaults give a staff, active account whose password is kSecret, as the last check
  // of this test shows.
  const int64_t ann = add_user("Ann", "ann");
  add_user("Bob", "bob", "admin", "inactive");
  add_user("Cat", "cat", "staff", "active", "not a hash");
  add_user("Dan", "dan", "staff", "inactive", "not a hash");
  add_user("Eve", "eve", "staff", "suspended");
  add_user("Fay", "fay", "manager", "active");
  add_user("Gus", "gus", "Admin", "active", "not a hash");
  // Values that cannot be read count only at the step that reads them.
  add_user("Hal", "hal", "staff", "inactive");
  // hal: blobs in hash and name, yet the inactive status is reported, so sign-in stops before
  // reading either column.
  exec("UPDATE users SET password_hash = X'00', name = X'00' WHERE username = 'hal'");
  add_user("Ivy", "ivy");
  // ivy: only the name is unreadable; a wrong password still gets the usual refusal, and only the
  // right one reaches the name, whose decode error comes back verbatim.
  exec("UPDATE users SET name = X'00' WHERE username = 'ivy'");
  add_user("Jo", "jo", "staff", "suspended");
  // jo: the suspended status is reported over the unreadable hash.
  exec("UPDATE users SET password_hash = X'00' WHERE username = 'jo'");
  struct Case {
    const char* username;
    const char* password;
    const char* error;
    std::optional<FormError> kind;  // none: shown as worded in every language
  };
  const auto missing = FormError::CredentialsMissing;
  const auto incorrect = FormError::IncorrectCredentials;
  const auto inactive = FormError::AccountInactive;
  // A username of blanks counts as missing but a one-space password does not; an unknown user and
  // a wrong password share one text; status is judged before the password, so bob's wrong password
  // and dan's bad hash both read as inactive.
  const Case cases[] = {
      {"", kSecret, "Enter your username and password", missing},
      {" \t ", kSecret, "Enter your username and password", missing},
      {"ann", "", "Enter your username and password", missing},
      {"nobody", kSecret, "Incorrect username or password", incorrect},
      {"ann", "correct horse ", "Incorrect username or password", incorrect},
      {"ann", " ", "Incorrect username or password", incorrect},
      {"bob", "wrong password", "This account is inactive", inactive},
      {"cat", kSecret, "Stored password is invalid", std::nullopt},
      {"dan", kSecret, "This account is inactive", inactive},
      {"eve", kSecret, "Invalid user status", std::nullopt},
      {"fay", kSecret, "Invalid user role", std::nullopt},
      {"gus", kSecret, "Stored password is invalid", std::nullopt},
      {"hal", kSecret, "This account is inactive", inactive},
      {"ivy", "wrong password", "Incorrect username or password", incorrect},
      {"ivy", kSecret,
       "error occurred while decoding column \"name\": mismatched types; expected TEXT, found "
       "BLOB",
       std::nullopt},
      {"jo", kSecret, "Invalid user status", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = sign_in(path_, c.username, c.password);
    EXPECT_EQ(error_of(r), c.error) << c.username;
    EXPECT_EQ(kind_of(r), c.kind) << c.username;
  }

  const User expected{ann, "Ann", "ann", UserRole::Staff, UserStatus::Active};
  // The typed username is trimmed and matched regardless of case.
  EXPECT_EQ(sign_in(path_, "  ANN ", kSecret), expected);
}

TEST_F(SignInTest, AcceptsHashOfTheCommandLineTool) {
  // echo -n 'correct horse' | argon2 fixturesalt16b! -id -t 2 -k 19456 -p 1 -l 32 -e
  add_user("Ann", "ann", "admin", "active",
           "$argon2id$v=19$m=19456,t=2,p=1$Zml4dHVyZXNhbHQxNmIh$"
           "byjBcbH5j1XuJF8BZHpnsZo3g/G5RrZ3zAaLuqhtUms");
  EXPECT_TRUE(sign_in(path_, "ann", "correct horse"));
  // The password is compared case-sensitively.
  EXPECT_EQ(error_of(sign_in(path_, "ann", "correct horsE")), "Incorrect username or password");
}

TEST_F(SignInTest, UnopenableFileIsTheEngineText) {
  // The engine's open failure comes back unchanged as the error text.
  EXPECT_EQ(error_of(sign_in((dir_ / "missing" / "x.db").string(), "ann", kSecret)),
            "error returned from database: (code: 14) unable to open database file");
}

TEST_F(SignInTest, NoPasswordOrHashLeavesTheStore) {
  // Output is captured from here so the test can show that none of the sign-in, setup or
  // user-saving calls prints anything.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const std::string hash = hash_of_secret();
  add_user("Ann", "ann", "admin");
  add_user("Bob", "bob", "staff", "active", "$argon2id$v=19$m=19456,t=2,p=1$" + hash);
  // Failures of several kinds: a wrong password, bob's stored hash, a setup refused because users
  // exist, a new user named ANN while ann exists, and a save for id 999, which no inserted user
  // has.
  std::vector<std::string> texts = {
      error_of(sign_in(path_, "ann", std::string(kSecret) + "!")),
      error_of(sign_in(path_, "bob", kSecret)),
      error_of(setup_restaurant(path_, "Cafe", "", "Ann", "ann", kSecret)),
      error_of(save_user(path_, std::nullopt, "Ann", "ANN", kSecret, UserRole::Staff,
                         UserStatus::Active)),
      error_of(save_user(path_, 999, "Ann", "zed", kSecret, UserRole::Staff, UserStatus::Active)),
  };
  auto signed_in = sign_in(path_, "ann", kSecret);
  auto listed = load_users(path_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(signed_in && listed);
  for (const auto& t : texts) {
    // No error text may hold the password or the hash format's name.
    EXPECT_EQ(t.find(kSecret), std::string::npos) << t;
    EXPECT_EQ(t.find("argon2"), std::string::npos) << t;
  }
  // Every field of a User is one of these; none holds a secret.
  for (const User& u : *listed)
    for (const auto& field : {u.name, u.username}) {
      EXPECT_EQ(field.find(kSecret), std::string::npos);
      EXPECT_EQ(field.find("argon2"), std::string::npos);
    }
}

namespace {

// The PHC string Argon2 itself writes for the password, with a hash of `bytes` bytes.
std::string library_phc(const std::string& password, uint32_t bytes) {
  // Sixteen bytes; the hash below uses 1 pass, 64 KiB and 1 lane, cheap enough to build many
  // cases.
  const std::string salt = "fixturesalt16b!!";
  // argon2_encodedlen counts the terminating NUL, so the buffer is one byte longer than the text
  // it will hold.
  std::string encoded(
      argon2_encodedlen(1, 64, 1, static_cast<uint32_t>(salt.size()), bytes, Argon2_id), '\0');
  const int rc =
      argon2_hash(1, 64, 1, password.data(), password.size(), salt.data(), salt.size(), nullptr,
                  bytes, encoded.data(), encoded.size(), Argon2_id, ARGON2_VERSION_13);
  EXPECT_EQ(rc, ARGON2_OK) << argon2_error_message(rc);
  // Building a string from c_str stops at the first NUL, dropping the terminator and any unused
  // tail.
  return encoded.c_str();
}

}  // namespace

// Each stored text holds the right password's hash, or would if it were read loosely: only a
// string the check reads whole and can run may let the password in.
TEST_F(SignInTest, TheRightPasswordPassesOnlyAStringTheCheckCanRun) {
  const std::string good =
      "$argon2id$v=19$m=19456,t=2,p=1$Zml4dHVyZXNhbHQxNmIh$"
      "byjBcbH5j1XuJF8BZHpnsZo3g/G5RrZ3zAaLuqhtUms";
  // good without its last character, so that character can be rewritten.
  const std::string_view but_last(good.data(), good.size() - 1);
  // good from the '$' just after "$argon2id", that is from the version field on.
  const std::string_view after_name = std::string_view(good).substr(9);
  const char* kInvalid = "Stored password is invalid";
  const char* kWrong = "Incorrect username or password";
  struct Case {
    std::string phc;
    const char* error;  // null: signs in
  };
  // A 33-character algorithm name makes the string invalid, while 32 is read and merely fails to
  // match; library hashes of 10 and 64 bytes sign in.
  std::vector<Case> cases = {
      {good, nullptr},
      // The last character's two unused bits are set: the same bytes, written another way.
      {fmt::format("{}t", but_last), kInvalid},
      {fmt::format("{}v", but_last), kInvalid},
      {fmt::format("${}{}", std::string(33, 'a'), after_name), kInvalid},
      {fmt::format("${}{}", std::string(32, 'a'), after_name), kWrong},
      {library_phc(kSecret, 10), nullptr},
      {library_phc(kSecret, 64), nullptr},
  };
  // Argon2 makes hashes from 4 bytes on; the check refuses fewer than 10.
  for (uint32_t bytes = 4; bytes < 10; ++bytes)
    cases.push_back({library_phc(kSecret, bytes), kWrong});
  // Each PHC string goes to its own user so every case stands alone; error_of yields "(success)"
  // when sign-in succeeds.
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string username = fmt::format("user{}", i);
    add_user("User", username, "staff", "active", cases[i].phc);
    EXPECT_EQ(error_of(sign_in(path_, username, kSecret)),
              cases[i].error ? cases[i].error : "(success)")
        << cases[i].phc;
  }
}

// A restore keeps a file only with an administrator who can sign in: what it says of a stored
// account must be what sign-in then does with that account's own username and password.
TEST_F(SignInTest, AnAccountWithNoObstacleIsOneThatSignsIn) {
  const struct {
    std::string username, phc;
    bool signs_in;
  } cases[] = {
      {"ann", hash_of_secret(), true},
      {"Bo", hash_of_secret(), true},  // typed in any case
      {"cy", library_phc(kSecret, 10), true},
      {" dee", hash_of_secret(), false},
      {"ed\t", hash_of_secret(), false},
      {"fe\u00a0", hash_of_secret(), false},
      {"gil", "not a hash", false},
      {"hy", library_phc(kSecret, 9), false},  // a hash too short for the check
      {"io", "$argon2id$v=19$m=19456,t=2,p=1$Zml4dHVyZXNhbHQxNmIh$", false},
  };
  // sign_in_obstacle sees only the stored username and hash, yet its verdict must match sign_in
  // typed with that username and kSecret: usernames with outer whitespace, including U+00A0, fail
  // both ways, as do a bad, short or empty hash.
  for (const auto& c : cases) {
    add_user("User", c.username, "admin", "active", c.phc);
    EXPECT_EQ(!sign_in_obstacle(c.username, c.phc), c.signs_in) << c.username;
    EXPECT_EQ(sign_in(path_, c.username, kSecret).has_value(), c.signs_in) << c.username;
  }
}
