#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/user_accounts.h"
#include "restaurant_fixture.h"

namespace {

using M = Message;

// Accounts made and edited through the users screen's messages, read back from the store.
class UserAccountsTest : public RestaurantTest {};

TEST_F(UserAccountsTest, UsersScreenSavesAccountsEndToEnd) {
  Driver d = set_up_restaurant();
  d.send(M::ScreenSelected{Screen::Users});
  ASSERT_EQ(d.app().users.size(), 1u);

  d.send(M::NewUserPressed{});
  EXPECT_TRUE(d.app().user_form_open);
  d.send(M::UserFormNameChanged{"Kham Staff"});
  d.send(M::UserFormUsernameChanged{"kham"});
  d.send(M::UserFormPasswordChanged{kPassword});
  d.send(M::UserFormSubmitted{});
  EXPECT_FALSE(d.app().busy);
  EXPECT_FALSE(d.app().user_form_open);
  EXPECT_EQ(d.app().user_form, UserForm{});
  ASSERT_EQ(d.app().users.size(), 2u);
  EXPECT_TRUE(std::ranges::any_of(d.app().users, [](const User& u) {
    return u.name == "Kham Staff" && u.username == "kham" && u.role == UserRole::Staff;
  }));

  // A store error stays on the open form with its inputs.
  d.send(M::NewUserPressed{});
  d.send(M::UserFormNameChanged{"Another"});
  d.send(M::UserFormUsernameChanged{"kham"});
  d.send(M::UserFormPasswordChanged{kPassword});
  d.send(M::UserFormSubmitted{});
  EXPECT_EQ(d.app().user_form.error, "That username is already in use");
  EXPECT_TRUE(d.app().user_form_open);
  EXPECT_EQ(d.app().user_form.name, "Another");
  EXPECT_EQ(d.app().users.size(), 2u);
  d.send(M::UserFormCancelled{});
  EXPECT_FALSE(d.app().user_form_open);

  // Editing: the password stays empty, and an empty password keeps the stored one.
  User kham;
  for (const User& u : d.app().users)
    if (u.username == "kham") kham = u;
  d.send(M::EditUserPressed{kham});
  ASSERT_TRUE(d.app().user_form_open);
  EXPECT_EQ(d.app().user_form.editing_user_id, kham.id);
  EXPECT_EQ(d.app().user_form.username, "kham");
  EXPECT_TRUE(d.app().user_form.password.empty());
  d.send(M::UserFormRoleSelected{UserRole::Admin});
  d.send(M::UserFormSubmitted{});
  EXPECT_FALSE(d.app().user_form_open);
  auto users = load_users(db_path());
  ASSERT_TRUE(users);
  auto stored = std::ranges::find(*users, std::string("kham"), &User::username);
  ASSERT_NE(stored, users->end());
  EXPECT_EQ(stored->role, UserRole::Admin);
  Driver kham_session = start();
  sign_in(kham_session, "kham", kPassword);
  EXPECT_EQ(kham_session.app().auth_mode, AuthMode::SignedIn);

  // One's own row: the edit button does nothing, and a form made to point at it is refused.
  const User self = *d.app().current_user;
  d.send(M::EditUserPressed{self});
  EXPECT_FALSE(d.app().user_form_open);
  d.app().user_form.editing_user_id = self.id;
  d.app().user_form_open = true;
  EXPECT_TRUE(d.send_only(M::UserFormSubmitted{}).is_none());
  EXPECT_EQ(d.app().user_form.error, "You cannot edit the account currently signed in");
  EXPECT_FALSE(d.app().busy);
}

}  // namespace
