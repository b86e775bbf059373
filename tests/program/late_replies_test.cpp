#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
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
  // The register refuses a resume while it is busy; the cart is turned to the order as a resume
  // would turn it, the work under way still counted.
  static void resume_while_busy(Driver& d, int64_t order) {
    d.app().busy = false;
    d.send(M::ResumeOrderPressed{order});
    d.app().busy = true;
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

// A press made again before the first one's work has answered, as a double click or a key
// held down makes it, starts nothing: one split sale, one refund, one reprint and its audit row.
TEST_F(LateRepliesTest, ASecondPressWhileTheFirstRunsStartsNothing) {
  Driver d = set_up_restaurant();
  d.send(M::TableSelected{1});
  for (int i = 0; i < 3; ++i) add(d, "Espresso");
  d.send(M::HoldOrderPressed{});
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  d.send(M::ResumeOrderPressed{d.app().open_orders[0].id});
  const int64_t split_sale = 1;  // the first sale of the file

  const struct {
    const char* name;
    std::function<void()> open;  // the dialog or screen the press is made on
    Message press;
    std::string rows;  // what one press adds
    bool prints;
  } cases[] = {
      {"split",
       [&] {
         d.send(M::SplitBillPressed{});
         d.send(M::SplitQuantityChanged{0, 1});
       },
       M::SplitChargePressed{}, "SELECT count(*) FROM sales", true},
      {"refund",
       [&] {
         d.send(M::RefundPressed{split_sale, count("SELECT total_cents FROM sales"), 0});
         d.send(M::RefundAmountChanged{"1.00"});
         d.send(M::RefundReasonChanged{"cold"});
       },
       M::RefundConfirmed{}, "SELECT count(*) FROM refunds", false},
      {"reprint", [&] { d.send(M::ScreenSelected{Screen::Receipts}); },
       M::ReprintPressed{split_sale}, "SELECT count(*) FROM audit_log WHERE action = 'reprint'",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ASSERT_FALSE(d.app().busy);
    const int64_t before = count(c.rows);
    const size_t handled = d.handled().size();
    d.hold_replies();
    d.send(c.press);
    d.send(c.press);
    EXPECT_EQ(d.held(), 1u);
    d.hold_replies(false);
    d.deliver_all();
    EXPECT_EQ(count(c.rows), before + 1);
    const auto printed = std::count_if(d.handled().begin() + std::ptrdiff_t(handled),
                                       d.handled().end(), [](const Message& m) {
                                         return std::holds_alternative<M::ReceiptPrinted>(m) ||
                                                std::holds_alternative<M::ReprintPrinted>(m);
                                       });
    EXPECT_EQ(printed, c.prints ? 1 : 0);
    EXPECT_FALSE(d.app().busy);
  }
}

// Backup and restore wait for a checkout under way: neither starts, and the sale is stored once,
// in the file that stays the live one.
TEST_F(LateRepliesTest, BackupAndRestoreStartNothingWhileACheckoutRuns) {
  Driver d = set_up_restaurant();
  const auto backup = create_backup(db_path());  // from before the sale
  ASSERT_TRUE(backup) << backup.error();
  add(d, "Espresso");
  d.hold_replies();
  d.click("Pay & close order");
  d.send(M::ScreenSelected{Screen::Settings});
  d.send(M::RestorePathChanged{backup->path});
  for (Message press : {Message(M::BackupPressed{}), Message(M::RestorePressed{})}) {
    d.send(press);
    EXPECT_EQ(d.held(), 1u) << press.index();
    EXPECT_FALSE(d.app().backup_status) << press.index();
  }
  d.hold_replies(false);
  d.deliver_all();
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM backup_history"), 1);
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);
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
  resume_while_busy(d, held);
  ASSERT_EQ(d.app().active_order_id, held);
  const std::vector<OrderLine> turned_to = d.app().cart;

  d.deliver_all();
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 1);
  EXPECT_EQ(order_status(held), "open");
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  EXPECT_EQ(d.app().open_orders[0].id, held);
  EXPECT_EQ(d.app().active_order_id, held);
  EXPECT_EQ(d.app().cart, turned_to);
  EXPECT_FALSE(d.app().busy);
}

// The answer of a save, a sale or a split of one order while the cart holds another: that
// other order stays in the cart as the cashier left it, and in the open orders.
TEST_F(LateRepliesTest, AnotherOrdersAnswerLeavesTheOrderInTheCart) {
  Driver d = set_up_restaurant();
  d.send(M::TableSelected{1});
  add(d, "Espresso");
  add(d, "Espresso");
  d.send(M::HoldOrderPressed{});
  d.send(M::TableSelected{2});
  add(d, "Croissant");
  d.send(M::HoldOrderPressed{});
  ASSERT_EQ(d.app().open_orders.size(), 2u);
  const Order a = d.app().open_orders[1];
  const int64_t b = d.app().open_orders[0].id;
  d.send(M::ResumeOrderPressed{b});
  add(d, "Sandwich");  // not saved yet
  const std::vector<OrderLine> cart = d.app().cart;

  Order a_remaining = a;
  a_remaining.lines[0].quantity = 1;
  Receipt a_receipt;
  a_receipt.lines = a.lines;
  const std::vector<Order> after_split = {a_remaining, d.app().open_orders[0]};
  const struct {
    const char* name;
    Message answer;
  } cases[] = {
      {"saved", M::OrderSaved{a, a.id}},
      {"paid", M::CheckoutDone{a_receipt, int64_t{7}, a.id}},
      {"split", M::SplitCheckoutDone{std::pair{int64_t{8}, after_split}, a_receipt, a.id}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d.send(c.answer);
    EXPECT_EQ(d.app().active_order_id, b);
    EXPECT_EQ(d.app().cart, cart);
    EXPECT_NE(std::ranges::find(d.app().open_orders, b, &Order::id), d.app().open_orders.end());
  }
}

// Only a restore signs out while a load runs: the administrator's shifts then answer while
// nobody is signed in, and the staff member who signs in next sees nothing of them.
TEST_F(LateRepliesTest, TheNextUserNeverSeesTheShiftOfTheOneBefore) {
  Driver d = admin_with_an_open_shift();
  ASSERT_TRUE(d.app().shift_data.open_shift);
  const auto backup = create_backup(db_path());  // with the drawer still open
  ASSERT_TRUE(backup) << backup.error();
  d.send(M::ScreenSelected{Screen::Settings});
  d.send(M::RestorePathChanged{backup->path});

  d.hold_replies();
  d.send(M::RestorePressed{});
  d.send(M::ScreenSelected{Screen::Shifts});
  ASSERT_EQ(d.held(), 2u);
  d.deliver(0);  // the restore
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignIn);
  d.deliver_all();  // the administrator's shifts, from the restored file
  EXPECT_FALSE(d.app().shift_data.open_shift);

  d.hold_replies(false);
  sign_in_as_the_staff_member(d);
  ASSERT_TRUE(d.app().current_user);
  ASSERT_EQ(d.app().current_user->username, "kham");
  d.hold_replies();
  d.send(M::ScreenSelected{Screen::Shifts});
  EXPECT_FALSE(ui::find_by_text(d.main_view(), "Close shift"));
  EXPECT_FALSE(ui::find_by_text(d.main_view(), "$50.00"));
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

// Coming back to an open drawer: until its load answers the screen says it is loading, and
// never offers to open a shift the cashier already has.
TEST_F(LateRepliesTest, AnOpenShiftIsNeverShownAsNoShiftWhileItsDataLoads) {
  Driver d = admin_with_an_open_shift();
  ASSERT_TRUE(d.app().shift_data.open_shift);
  d.send(M::SignOutPressed{});
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{kPassword});
  d.send(M::SignInSubmitted{});
  ASSERT_TRUE(d.app().current_user);

  d.hold_replies();
  d.send(M::ScreenSelected{Screen::Shifts});
  const auto loading = d.main_view();
  EXPECT_TRUE(ui::find_by_text(loading, "Loading shifts…"));
  for (const char* absent : {"No open shift", "Open shift", "Opening…", "Close shift"})
    EXPECT_FALSE(ui::find_by_text(loading, absent)) << absent;
  d.deliver_all();
  const auto loaded = d.main_view();
  EXPECT_FALSE(ui::find_by_text(loaded, "Loading shifts…"));
  EXPECT_FALSE(ui::find_by_text(loaded, "No open shift"));
  EXPECT_TRUE(ui::find_by_text(loaded, "Close shift"));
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
  d.send(M::RestorePathChanged{backup->path});
  const uint64_t before_restore = d.app().session;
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

  // The same for the replies no restore can overtake: they are started only while idle. They
  // come to the next sign-in with its own data on screen and a user form half typed.
  d.hold_replies(false);
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{kPassword});
  d.send(M::SignInSubmitted{});
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn);
  d.send(M::ScreenSelected{Screen::Report});
  d.send(M::ScreenSelected{Screen::Shifts});
  d.send(M::ScreenSelected{Screen::Users});
  d.send(M::NewUserPressed{});
  d.send(M::UserFormNameChanged{"Somsak typed"});
  ASSERT_TRUE(d.app().report);
  ASSERT_FALSE(d.app().users.empty());
  ASSERT_TRUE(d.app().user_form_open);

  ShiftData open_drawer;
  open_drawer.open_shift.emplace();
  open_drawer.open_shift->opening_float_cents = 100;
  Receipt previewed;
  previewed.lines.emplace_back();
  ReportData other_report;
  other_report.all_time.orders = 99;
  const User someone{.id = 9,
                     .name = "Someone",
                     .username = "someone",
                     .role = UserRole::Staff,
                     .status = UserStatus::Active};
  for (Message late :
       {Message(M::ReportLoaded{other_report, before_restore}),
        Message(M::ReportLoaded{fail("gone"), before_restore}),
        Message(M::ReceiptPreviewLoaded{previewed, 1, before_restore}),
        Message(M::UserSaved{std::vector<User>{someone}, before_restore}),
        Message(M::UserSaved{fail("That username is already in use"), before_restore}),
        Message(M::ShiftSaved{open_drawer, before_restore}),
        Message(M::ShiftSaved{fail("gone"), before_restore})}) {
    const App was = d.app();
    d.send(late);
    EXPECT_EQ(d.app(), was) << late.index();
  }
}

// After a refund the figures are read again without holding the register: a sale rings up
// while they load. The exports wait for them, so that none writes the figures from before the
// refund, and a load that answers after a later one is dropped.
TEST_F(LateRepliesTest, TheRegisterGoesOnWhileTheReportReloadsAfterARefund) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  d.send(M::PayPressed{});
  const int64_t sale = count("SELECT max(id) FROM sales");
  const int64_t total = count("SELECT total_cents FROM sales");
  d.send(M::ScreenSelected{Screen::Report});
  ASSERT_TRUE(d.app().report);
  const ReportData before = *d.app().report;

  d.hold_replies();
  d.send(M::RefundPressed{sale, total, 0});
  d.send(M::RefundAmountChanged{"1.00"});
  d.send(M::RefundReasonChanged{"cold"});
  d.send(M::RefundConfirmed{});
  EXPECT_TRUE(d.app().busy);
  d.deliver_from<M::RefundConfirmed>();
  EXPECT_EQ(d.app().status, "Refund recorded");
  ASSERT_LT(d.held_from<M::RefundDone>(), d.held());
  EXPECT_FALSE(d.app().busy);

  d.send(M::ExportCsvPressed{});
  EXPECT_FALSE(d.app().export_status);

  d.send(M::ScreenSelected{Screen::Pos});
  add(d, "Espresso");
  EXPECT_EQ(d.app().cart.size(), 1u);
  d.send(M::PayPressed{});
  EXPECT_EQ(d.app().status, "Saving sale locally…");
  d.deliver_from<M::RefundDone>();
  ASSERT_TRUE(d.app().report);
  ASSERT_FALSE(d.app().report->recent_sales.empty());
  EXPECT_EQ(d.app().report->recent_sales.front().refunded_cents, 100);
  EXPECT_TRUE(d.app().busy) << "the sale under way holds the register";
  d.deliver_all();
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 2);
  EXPECT_TRUE(d.app().cart.empty());

  const ReportData reloaded = *d.app().report;
  d.send(M::ReportLoaded{before, d.app().session, 1, true});
  EXPECT_EQ(*d.app().report, reloaded);
  d.send(M::ScreenSelected{Screen::Report});
  d.deliver_all();
  d.send(M::ExportCsvPressed{});
  EXPECT_EQ(d.app().export_status, "Writing CSV export…");
  d.deliver_all();
}

}  // namespace
