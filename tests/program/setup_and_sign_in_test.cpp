/*
 * Tests of the first-run setup and the sign-in, driven through messages and the start card on a
 * temporary restaurant folder. Each test starts a Driver, sends the typed fields and a submit,
 * then checks the auth mode, the error line and its kind, the busy flag, the windows opened and
 * the texts shown. The Lao test collects every refusal's FormError kind and translated line and
 * needs eleven distinct ones, each shown in place of the English. Drivers live in blocks so that
 * only one program holds the data file at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "database/access/statement.h"
#include "database/account_rules.h"
#include "restaurant_fixture.h"
#include "screens/common/widgets.h"
#include "ui/query.h"

namespace {

using M = Message;

// The first-run setup and the sign-in, through their messages and cards.
class SetupAndSignInTest : public RestaurantTest {};

// Setup first refuses mismatched passwords without running a task; a completed setup then signs
// the administrator in, loads open orders and tables and opens a 900 by 700 customer display; a
// later start finds the restaurant and asks for sign-in.
TEST_F(SetupAndSignInTest, FirstStartSetupSignsTheAdminInAndASecondStartAsksForSignIn) {
  // Each start ends before the next: one program per data file.
  {
    Driver d = start();
    EXPECT_EQ(d.app().auth_mode, AuthMode::Setup);
    EXPECT_FALSE(d.app().busy);
    EXPECT_EQ(d.app().status, "Ready — sign in to open the register");
    EXPECT_EQ(d.app().schema_version, 10);
    EXPECT_TRUE(d.open_windows().contains(d.app().main_window));

    d.send(M::AuthPasswordChanged{kPassword});
    d.send(M::SetupConfirmPasswordChanged{"something else"});
    // handled() logs each processed message; one more means only SetupSubmitted ran and no result
    // message came after it.
    const size_t before = d.handled().size();
    d.send(M::SetupSubmitted{});
    EXPECT_EQ(failure_text(d.app().auth_error), "Passwords do not match");
    EXPECT_FALSE(d.app().busy);
    EXPECT_EQ(d.handled().size(), before + 1);  // nothing ran

    // Typing clears the error line.
    d.send(M::SetupConfirmPasswordChanged{kPassword});
    EXPECT_FALSE(d.app().auth_error);
  }
  {
    Driver done = set_up_restaurant();
    ASSERT_TRUE(done.app().current_user);
    EXPECT_EQ(done.app().current_user->role, UserRole::Admin);
    EXPECT_EQ(done.app().current_user->name, "Noy Admin");
    EXPECT_EQ(done.app().current_user->username, "admin");
    EXPECT_EQ(done.app().screen, Screen::Pos);
    EXPECT_EQ(done.app().username_input, "admin");
    EXPECT_EQ(done.app().admin_name_input, "Noy Admin");
    // After success the password fields are emptied while the names and username stay filled.
    EXPECT_TRUE(done.app().password_input.empty());
    EXPECT_TRUE(done.app().confirm_password_input.empty());
    EXPECT_FALSE(done.app().busy);  // open orders, then the tables, came back
    EXPECT_EQ(done.app().status, "Orders refreshed");
    bool orders_loaded = false, tables_loaded = false;
    // Both result messages must appear in the log, since busy alone would not show which loads
    // ran.
    for (const Message& m : done.handled()) {
      orders_loaded |= std::holds_alternative<M::OpenOrdersLoaded>(m);
      tables_loaded |= std::holds_alternative<M::TablesLoaded>(m);
    }
    EXPECT_TRUE(orders_loaded);
    EXPECT_TRUE(tables_loaded);
    ASSERT_TRUE(done.app().customer_display_window);
    EXPECT_TRUE(done.open_windows().contains(*done.app().customer_display_window));
    auto opened = done.operations_of<ui::op::OpenWindow>();
    // The main window opens at start, so the customer display is the second OpenWindow.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].settings.width, 900);
    EXPECT_EQ(opened[1].settings.height, 700);
  }

  // The earlier drivers ended with their blocks, so this start gets the data file.
  Driver again = start();
  EXPECT_EQ(again.app().auth_mode, AuthMode::SignIn);
  EXPECT_EQ(again.app().restaurant_name, "Lanxang Kitchen");
  EXPECT_EQ(again.app().restaurant_phone, "020 5555 1234");
}

// Each refusal the start card shows, made by the code that refuses the form, carries its kind:
// while Lao is chosen the card shows the kind's own Lao twin, never the English, whatever the
// English is worded. A failure without a kind is shown as worded.
TEST_F(SetupAndSignInTest, EveryStartCardErrorShowsItsOwnLaoText) {
  // A kind already in the set fails the insert check, so each refusal must bring a new kind; lao
  // checks that the translated lines differ too.
  std::set<FormError> kinds;
  std::set<std::string> lao;
  // For each refusal: it has a kind, its translated line is on screen and its English text is not.
  auto note = [&](Driver& d) {
    const std::optional<FormFailure>& failure = d.app().auth_error;
    ASSERT_TRUE(failure);
    ASSERT_TRUE(failure->kind) << failure->text;
    EXPECT_TRUE(kinds.insert(*failure->kind).second) << failure->text;
    const std::string line = translate_form_error(d.app()).content();
    lao.insert(line);
    EXPECT_NE(line.find("\xe0\xba"), std::string::npos) << failure->text << ": " << line;
    const auto shown = ui::texts(d.main_view());
    EXPECT_NE(std::ranges::find(shown, line), shown.end()) << failure->text;
    EXPECT_EQ(std::ranges::find(shown, failure->text), shown.end()) << failure->text;
  };
  {
    Driver d = start();
    d.send(M::LanguageSelected{Language::Lao});
    auto submit = [&](std::string name, std::string phone, std::string admin, std::string user,
                      std::string password, std::string confirm) {
      d.send(M::SetupRestaurantNameChanged{std::move(name)});
      d.send(M::SetupRestaurantPhoneChanged{std::move(phone)});
      d.send(M::SetupAdminNameChanged{std::move(admin)});
      d.send(M::AuthUsernameChanged{std::move(user)});
      d.send(M::AuthPasswordChanged{std::move(password)});
      d.send(M::SetupConfirmPasswordChanged{std::move(confirm)});
      d.send(M::SetupSubmitted{});
      note(d);
    };
    // Each submit breaks one rule: confirm mismatch, blank restaurant name, blank admin name,
    // username with a space, short password, a 41-digit phone.
    submit("Cafe", "", "Noy", "noy", kPassword, "something else");
    submit(" ", "", "Noy", "noy", kPassword, kPassword);
    submit("Cafe", "", " ", "noy", kPassword, kPassword);
    submit("Cafe", "", "Noy", "n oy", kPassword, kPassword);
    submit("Cafe", "", "Noy", "noy", "short", "short");
    submit("Cafe", std::string(41, '1'), "Noy", "noy", kPassword, kPassword);
    add_staff("first");  // another copy finished the setup meanwhile
    // The same valid form now meets a store that already has a user, and is refused with its own
    // kind.
    submit("Cafe", "", "Noy", "noy", kPassword, kPassword);

    // Inside its transaction the setup's insert never meets a taken name: the engine's refusal
    // of one comes back through the rule the setup maps it with.
    auto c = open();
    // 'FIRST' differs from 'first' only in letter case and the insert is still refused; the
    // engine's error is mapped and delivered as a failed SetupDone.
    auto taken = db::execute(c,
                             "INSERT INTO users (name, username, password_hash, role) "
                             "VALUES ('Again', 'FIRST', 'x', 'staff')");
    ASSERT_FALSE(taken);
    d.send(M::SetupDone{tl::unexpected(map_username_unique_error(taken.error()))});
    note(d);
  }
  {
    // An inactive account, used for the refusal of a user who may not sign in.
    ASSERT_TRUE(save_user(db_path(), std::nullopt, "Gone", "gone", kPassword, UserRole::Staff,
                          UserStatus::Inactive));
    Driver d = start();
    d.send(M::LanguageSelected{Language::Lao});
    // Sign-in refusals: blank username, wrong password, inactive account.
    sign_in(d, " ", kPassword);
    note(d);
    sign_in(d, "first", "wrong password");
    note(d);
    sign_in(d, "gone", kPassword);
    note(d);

    auto c = open();
    // A stored hash that cannot be checked gives a failure with no kind; it is shown as worded
    // even in Lao and is not counted.
    ASSERT_TRUE(db::execute(c, "UPDATE users SET password_hash = 'x' WHERE username = 'first'"));
    sign_in(d, "first", kPassword);
    ASSERT_EQ(failure_text(d.app().auth_error), "Stored password is invalid");
    EXPECT_FALSE(d.app().auth_error->kind);
    EXPECT_EQ(translate_form_error(d.app()).content(), "Stored password is invalid");
  }

  // Seven setup refusals, the mapped duplicate and three sign-in refusals make eleven.
  EXPECT_EQ(kinds.size(), 11u);
  EXPECT_EQ(lao.size(), 11u);
}

TEST_F(SetupAndSignInTest, SetupThroughTheCardAndTheCustomerButtonTwice) {
  Driver d = set_up_through_the_card(kPassword);
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
  ASSERT_TRUE(d.app().customer_display_window);
  const ui::WindowId customer = *d.app().customer_display_window;

  // After the display is closed, the first press reopens it and the second only raises it, so one
  // focus gain lands on the reopened window, whose id the app now holds.
  d.close_window(customer);
  d.click("Customer");
  d.click("Customer");
  auto opened = d.operations_of<ui::op::OpenWindow>();
  ASSERT_EQ(opened.size(), 3u);  // main, the display after setup, the one reopened
  auto raised = d.operations_of<ui::op::GainFocus>();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].id, opened[2].id);
  EXPECT_EQ(d.app().customer_display_window, opened[2].id);

  d.click("Sign out");
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
}

TEST_F(SetupAndSignInTest, SignInErrorsComeBackAsTheStoreWordsThem) {
  set_up_restaurant();
  Driver d = start();
  // A wrong password keeps the sign-in mode, clears busy and opens no display; the right one then
  // signs in and clears the error.
  sign_in(d, "admin", "wrong password");
  EXPECT_EQ(failure_text(d.app().auth_error), "Incorrect username or password");
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
  EXPECT_FALSE(d.app().busy);
  EXPECT_FALSE(d.app().customer_display_window);

  sign_in(d, "admin", kPassword);
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);
  EXPECT_FALSE(d.app().auth_error);
  EXPECT_TRUE(d.app().customer_display_window);
}

TEST_F(SetupAndSignInTest, SubmitsWhileBusyAreIgnored) {
  set_up_restaurant();
  Driver d = start();
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{kPassword});
  // send_only returns the task without running it, so the first submit stays pending with busy
  // set; later submits of either kind give no task and leave the whole App unchanged.
  ui::Task<Message> first = d.send_only(M::SignInSubmitted{});
  EXPECT_FALSE(first.is_none());
  EXPECT_TRUE(d.app().busy);
  const App busy = d.app();
  EXPECT_TRUE(d.send_only(M::SignInSubmitted{}).is_none());
  EXPECT_TRUE(d.send_only(M::SetupSubmitted{}).is_none());
  EXPECT_EQ(d.app(), busy);
}

TEST_F(SetupAndSignInTest, SetupErrorsOfTheStoreReachTheForm) {
  Driver d = start();
  d.send(M::SetupRestaurantNameChanged{"Lanxang Kitchen"});
  d.send(M::SetupAdminNameChanged{"Noy"});
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{"short"});
  d.send(M::SetupConfirmPasswordChanged{"short"});
  // The store's password-length rule reaches auth_error as worded, the mode stays Setup and busy
  // clears.
  d.send(M::SetupSubmitted{});
  ASSERT_TRUE(d.app().auth_error);
  EXPECT_EQ(d.app().auth_error->text, "Password must be at least 8 characters");
  EXPECT_EQ(d.app().auth_mode, AuthMode::Setup);
  EXPECT_FALSE(d.app().busy);
}

}  // namespace
