#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "database/backup.h"
#include "database/shifts.h"
#include "orders_fixture.h"
#include "ui/query.h"

// Replies that come late or out of order, as a slow disk or a long print makes them: each
// applies to what it was started for, and the work under way keeps the register busy.
namespace {

class LateRepliesTest : public OrdersTest {
 protected:
  // The cashier opens Receipts while the work waits; its list comes back first.
  static void receipts_answer_first(Driver& d) {
    d.send(M::ScreenSelected{Screen::Receipts});
    d.deliver_from<M::ScreenSelected>();
    d.send(M::ScreenSelected{Screen::Pos});
  }
  // The administrator's drawer is open on the Shifts screen; a staff member "kham" exists.
  Driver admin_with_an_open_shift() {
    Driver d = set_up_restaurant();
    add_staff("kham");
    d.send(M::ScreenSelected{Screen::Shifts});
    d.send(M::OpeningFloatChanged{"50.00"});
    d.send(M::OpenShiftPressed{});
    return d;
  }
  static void sign_in_as_the_staff_member(Driver& d) {
    d.send(M::AuthUsernameChanged{"kham"});
    d.send(M::AuthPasswordChanged{kPassword});
    d.send(M::SignInSubmitted{});
  }
  std::string order_status(int64_t id) {
    return text(fmt::format("SELECT status FROM orders WHERE id = {}", id));
  }
};

TEST_F(LateRepliesTest, ACartIsPaidOnceWhateverAnswersWhileItsCheckoutRuns) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  d.hold_replies();
  d.click("Pay & close order");
  receipts_answer_first(d);

  // The sale is still under way, and pressing again does nothing.
  EXPECT_TRUE(d.app().busy);
  EXPECT_EQ(d.app().status, "Saving sale locally…");
  auto pay = ui::find_button(d.main_view(), "Processing…");
  EXPECT_TRUE(pay && !pay->press_message());
  d.send(M::PayPressed{});
  d.press(ui::Key::Enter);

  d.deliver_all();
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 1);
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().busy);
  EXPECT_TRUE(d.app().status.starts_with("Sale #1 saved; printer: ")) << d.app().status;
}

TEST_F(LateRepliesTest, ACartIsHeldOnceWhateverAnswersWhileItsSaveRuns) {
  Driver d = set_up_restaurant();
  d.send(M::ServiceTypeSelected{ServiceType::Takeaway});
  add(d, "Espresso");
  d.hold_replies();
  d.click("Hold order");
  receipts_answer_first(d);
  d.send(M::HoldOrderPressed{});

  d.deliver_all();
  EXPECT_EQ(count("SELECT count(*) FROM orders"), 1);
  EXPECT_EQ(d.app().open_orders.size(), 1u);
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().busy);
}

TEST_F(LateRepliesTest, APaidDraftLeavesTheHeldOrderTheCartTurnedToMeanwhile) {
  Driver d = set_up_restaurant();
  d.send(M::TableSelected{2});
  add(d, "Croissant");
  d.send(M::HoldOrderPressed{});
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  const int64_t held = d.app().open_orders[0].id;

  d.send(M::TableSelected{1});
  add(d, "Espresso");
  d.hold_replies();
  d.click("Pay & close order");
  receipts_answer_first(d);
  d.send(M::ClearOrVoidPressed{});
  d.send(M::ResumeOrderPressed{held});

  d.deliver_all();
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 1);
  EXPECT_EQ(order_status(held), "open");
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  EXPECT_EQ(d.app().open_orders[0].id, held);
  EXPECT_FALSE(d.app().busy);
}

TEST_F(LateRepliesTest, TheNextUserNeverSeesTheShiftOfTheOneBefore) {
  Driver d = admin_with_an_open_shift();
  ASSERT_TRUE(d.app().shift_data.open_shift);
  d.send(M::ScreenSelected{Screen::Pos});

  // The administrator's shift load waits; the receipts load started after it answers first.
  d.hold_replies();
  d.send(M::ScreenSelected{Screen::Shifts});
  bool admin_load_waits = true;
  d.send(M::ScreenSelected{Screen::Receipts});
  d.deliver(1);
  d.send(M::SignOutPressed{});
  if (d.app().current_user) {  // refused while work runs: the user waits and tries again
    d.deliver_all();
    admin_load_waits = false;
    d.send(M::SignOutPressed{});
  }
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignIn);

  const auto deliver_but_the_admins_load = [&] {
    while (d.held() > (admin_load_waits ? 1u : 0u)) d.deliver(admin_load_waits ? 1 : 0);
  };
  sign_in_as_the_staff_member(d);
  deliver_but_the_admins_load();
  ASSERT_TRUE(d.app().current_user);
  ASSERT_EQ(d.app().current_user->username, "kham");
  d.send(M::ScreenSelected{Screen::Shifts});
  deliver_but_the_admins_load();
  d.deliver_all();

  EXPECT_FALSE(d.app().shift_data.open_shift);
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "No open shift"));
  EXPECT_FALSE(d.app().busy);
}

// Until the next user's own shifts come back, their screen shows no one else's drawer.
TEST_F(LateRepliesTest, TheNextUsersShiftsScreenShowsNothingOfTheOneBeforeWhileItLoads) {
  Driver d = admin_with_an_open_shift();
  ASSERT_TRUE(d.app().shift_data.open_shift);
  d.send(M::SignOutPressed{});
  sign_in_as_the_staff_member(d);
  ASSERT_EQ(d.app().current_user->username, "kham");

  d.hold_replies();
  d.send(M::ScreenSelected{Screen::Shifts});
  EXPECT_FALSE(d.app().shift_data.open_shift);
  EXPECT_FALSE(ui::find_by_text(d.main_view(), "Close shift"));
  EXPECT_FALSE(ui::find_by_text(d.main_view(), "$50.00"));
  d.deliver_all();
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "No open shift"));
}

// A restore signs the user out also while loads run; what they bring of that user is dropped.
TEST_F(LateRepliesTest, OneUsersDataStartedBeforeARestoreIsDropped) {
  Driver d = set_up_restaurant();
  const int64_t admin = d.app().current_user->id;
  ASSERT_TRUE(open_shift(db_path(), admin, 5000));
  add(d, "Espresso");
  d.send(M::PayPressed{});
  const auto backup = create_backup(db_path());
  ASSERT_TRUE(backup) << backup.error();

  d.send(M::ScreenSelected{Screen::Settings});
  d.send(M::RestorePathChanged{*backup});
  d.hold_replies();
  d.send(M::RestorePressed{});
  for (Screen s : {Screen::Shifts, Screen::Users, Screen::Receipts}) d.send(M::ScreenSelected{s});
  d.send(M::OpenShiftPressed{});
  d.deliver(0);  // the restore answers first
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
  EXPECT_EQ(d.app().backup_status, "Restore complete. Sign in using the restored database.");
  EXPECT_TRUE(d.app().busy);

  d.deliver_all();
  EXPECT_FALSE(d.app().shift_data.open_shift);
  EXPECT_FALSE(d.app().shift_error);
  EXPECT_TRUE(d.app().users.empty());
  EXPECT_TRUE(d.app().receipts.empty());
  EXPECT_FALSE(d.app().busy);

  // The same for the replies no restore can overtake: they are started only while idle.
  const uint64_t before_restore = d.app().session - 1;
  for (Message late : {Message(M::ReportLoaded{ReportData{}, before_restore}),
                       Message(M::ReceiptPreviewLoaded{Receipt{}, 1, before_restore}),
                       Message(M::UserSaved{std::vector<User>{}, before_restore}),
                       Message(M::ShiftSaved{ShiftData{}, before_restore})}) {
    const App was = d.app();
    d.send(late);
    EXPECT_EQ(d.app(), was) << late.index();
  }
}

}  // namespace
