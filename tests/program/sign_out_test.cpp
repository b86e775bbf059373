#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app/focus_targets.h"
#include "restaurant_fixture.h"
#include "ui/query.h"

namespace {

using M = Message;

// When a sign-out is refused, and what it leaves behind when it is not.
class SignOutTest : public RestaurantTest {};

TEST_F(SignOutTest, SignOutIsRefusedWithALineInTheCartAndDoesNothingWhileBusy) {
  Driver d = set_up_restaurant();
  d.app().cart.push_back(OrderLine{});
  d.send(M::SignOutPressed{});
  EXPECT_EQ(d.app().status, "Hold, pay, or void the current order before signing out");
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);

  d.app().cart.clear();
  d.app().busy = true;
  const App busy = d.app();
  d.send(M::SignOutPressed{});
  EXPECT_EQ(d.app(), busy);

  d.app().busy = false;
  d.app().discount_input = "2.50";
  d.app().payment_method = PaymentMethod::Card;
  d.send(M::ScreenSelected{Screen::Users});
  d.send(M::NewUserPressed{});
  d.send(M::SignOutPressed{});
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
  EXPECT_FALSE(d.app().current_user);
  EXPECT_EQ(d.app().screen, Screen::Pos);
  EXPECT_TRUE(d.app().username_input.empty());
  EXPECT_TRUE(d.app().users.empty());
  EXPECT_FALSE(d.app().user_form_open);
  // What the previous user left in the amounts stays.
  EXPECT_EQ(d.app().discount_input, "2.50");
  EXPECT_EQ(d.app().payment_method, PaymentMethod::Card);
  EXPECT_TRUE(d.app().customer_display_window);

  // Signing in again with the display still open opens no second one.
  const size_t opened = d.operations_of<ui::op::OpenWindow>().size();
  sign_in(d, "admin", kPassword);
  EXPECT_EQ(d.operations_of<ui::op::OpenWindow>().size(), opened);
}

// Only the register shows the status line: a sign-out refused on any other screen takes the
// cashier there, to the order that stops them and the words that say why.
TEST_F(SignOutTest, ASignOutRefusedOnAnyScreenShowsWhyOnTheRegister) {
  const std::string refused = "Hold, pay, or void the current order before signing out";
  Driver d = set_up_restaurant();
  MenuItem rice;
  rice.id = 90;
  rice.name = "Sticky rice";
  rice.price_cents = 150;
  d.send(M::AddItemPressed{rice});
  for (Screen s : kScreens) {
    SCOPED_TRACE(screen_label(s));
    d.send(M::ScreenSelected{s});
    d.app().menu_search = "lap";  // the menu screen's search is the register's too
    d.send(M::SignOutPressed{});
    EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);
    EXPECT_EQ(d.app().screen, Screen::Pos);
    // Taken there as by the navigation bar; on the register itself nothing moves.
    EXPECT_EQ(d.app().menu_search, s == Screen::Pos ? "lap" : "");
    EXPECT_EQ(d.app().cart.size(), 1u);
    EXPECT_TRUE(ui::find_by_text(d.main_view(), refused));
    EXPECT_TRUE(ui::find_by_text(d.main_view(), "Sticky rice"));
  }
}

// The keyboard goes where a fresh start puts it: the sign-in card's username.
TEST_F(SignOutTest, SignOutGivesTheKeyboardToTheUsernameInput) {
  Driver d = set_up_restaurant();
  d.send(M::ScreenSelected{Screen::Receipts});
  d.send(M::SignOutPressed{});
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignIn);
  const auto focus = d.operations_of<ui::op::FocusId>();
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back().id, kSignInUsernameInput);
  auto input = ui::find_by_id(d.main_view(), kSignInUsernameInput);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->node().placeholder, "Username");
}

}  // namespace
