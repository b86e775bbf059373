/*
 * Walks an admin through the users screen by label, clicking buttons and typing into inputs found
 * by their placeholder, to make a staff account. It checks that passwords and stored hashes never
 * reach the drawn tree, and that the staff sign-in hides the admin screens. The fixture sets up
 * the restaurant through the setup card with kAdminPassword. stored_hashes reads every hash
 * straight from the data file so that the view can be searched for each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "database/access/statement.h"
#include "driver.h"
#include "ui/query.h"

namespace {

using M = Message;

const char* kAdminPassword = "correct horse";
const char* kStaffPassword = "noodle soup 42";

class UsersScreenTest : public TempFolderTest {
 protected:
  Driver set_up_restaurant() {
    Driver d = set_up_through_the_card(kAdminPassword);
    EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
    return d;
  }

  // Every stored password hash.
  std::vector<std::string> stored_hashes() {
    // A failed connect or query records a test failure and yields an empty list rather than
    // stopping the test.
    auto c = db::connect(db_path());
    EXPECT_TRUE(c) << c.error();
    auto rows = db::query_all(*c, "SELECT password_hash FROM users", {},
                              [](const db::Row& r) { return r.get<std::string>(0); });
    EXPECT_TRUE(rows) << rows.error();
    return rows ? *rows : std::vector<std::string>{};
  }
};

// Whether any text, input value or placeholder of the tree contains `needle`.
bool shows(const ui::Element<Message>& root, std::string_view needle) {
  // Placeholders are searched too, so a secret echoed as hint text also counts.
  return ui::find(root,
                  [needle](const ui::Node& n) {
                    return n.text.find(needle) != std::string::npos ||
                           n.placeholder.find(needle) != std::string::npos;
                  })
      .has_value();
}

}  // namespace

TEST_F(UsersScreenTest, AStaffAccountMadeThroughTheFormSignsInWithoutTheAdminScreens) {
  Driver d = set_up_restaurant();
  d.click("Users");
  d.click("+ Create user");
  d.type("Staff name", "Kham Staff");
  d.type("username", "kham");
  // Five characters, below the eight the rule names, so the form stays open with the error both
  // stored and drawn.
  d.type("At least 8 characters", "short");
  d.click("Create user");  // the form's save, drawn after the header's "+ Create user"
  EXPECT_EQ(d.app().user_form.error, "Password must be at least 8 characters");
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "Password must be at least 8 characters"));

  d.type("At least 8 characters", kStaffPassword);
  // While typed, the password is only in its masked input.
  auto holding = ui::find_all(d.main_view(), [](const ui::Node& n) {
    return n.text.find(kStaffPassword) != std::string::npos;
  });
  // Exactly one node may hold the typed password, and it must be a secure text input.
  ASSERT_EQ(holding.size(), 1u);
  EXPECT_EQ(holding[0].kind(), ui::Kind::TextInput);
  EXPECT_TRUE(holding[0].node().secure);
  d.click("Create user");
  ASSERT_FALSE(d.app().user_form_open) << d.app().user_form.error.value_or("");

  // Neither password nor any stored hash shows on the list or on an account's edit form.
  const auto hashes = stored_hashes();
  ASSERT_EQ(hashes.size(), 2u);
  auto check_nothing_secret = [&](const char* where) {
    const auto root = d.main_view();
    EXPECT_TRUE(ui::find_by_text(root, "Kham Staff")) << where;
    for (const char* p : {kAdminPassword, kStaffPassword}) EXPECT_FALSE(shows(root, p)) << where;
    for (const std::string& h : hashes) EXPECT_FALSE(shows(root, h)) << where;
    // The prefix that argon2 encoded hashes start with, caught even for a hash that is not among
    // those stored.
    EXPECT_FALSE(shows(root, "$argon2")) << where;
  };
  check_nothing_secret("list");
  d.click("Edit");
  ASSERT_TRUE(d.app().user_form_open);
  EXPECT_TRUE(d.app().user_form.password.empty());
  check_nothing_secret("edit form");
  d.click("Cancel");

  d.click("Sign out");
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignIn);
  d.type("Username", "kham");
  d.type("Password", kStaffPassword);
  d.click("Sign in");
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
  const auto root = d.main_view();
  // A staff sign-in draws none of the admin navigation buttons, only the register's.
  for (const char* admin_only : {"Menu", "Users", "Report", "Tables", "Settings"})
    EXPECT_FALSE(ui::find_button(root, admin_only)) << admin_only;
  EXPECT_TRUE(ui::find_button(root, "● POS"));
}
