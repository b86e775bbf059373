/*
 * Tests opening, closing and reconciling cash-drawer shifts against the temporary database that
 * SalesTest sets up. Most tests open a shift through the opened helper, add sales and refunds tied
 * to it, then read the figures back through load_shift_data or close_shift. Every refusal test
 * snapshots the whole file first and compares it afterwards, which shows that a refused call
 * writes nothing. The last test checks that find_open_shift returns what the separate sale and
 * close statements read.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "database/refunds.h"
#include "database/shifts.h"
#include "models/shifts.h"
#include "store/sales_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class ShiftsTest : public SalesTest {
 protected:
  // Opens a shift for staff_ with the given float and returns its id. On failure it records a
  // non-fatal failure and returns 0, so the test keeps running and its later id checks fail.
  int64_t opened(int64_t float_cents) {
    auto r = open_shift(path_, staff_, float_cents);
    EXPECT_TRUE(r && r->open_shift) << error_of(r);
    return r && r->open_shift ? r->open_shift->id : 0;
  }
};

}  // namespace

TEST_F(ShiftsTest, CashierWithoutShiftsHasNone) {
  auto r = load_shift_data(path_, staff_);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, ShiftData{});
}

TEST_F(ShiftsTest, ClosingReconcilesTheDrawerAndAuditsTheFigures) {
  const int64_t shift = opened(10000);
  const int64_t refunded = add_sale({.total_cents = 15000, .shift_id = shift});
  add_sale({.total_cents = 10000, .shift_id = shift});
  add_sale({.total_cents = 8000, .payment_method = "card", .shift_id = shift});
  ASSERT_TRUE(record_refund(path_, refunded, 2000, PaymentMethod::Cash, "Spilt", admin_));

  auto open = load_shift_data(path_, staff_);
  ASSERT_TRUE(open && open->open_shift) << error_of(open);
  // Expected cash is 10000 float + 15000 + 10000 cash sales − 2000 cash refund = 33000; the 8000
  // card sale stays out of the drawer.
  EXPECT_EQ(open->open_shift->expected_cash_cents, 33000);
  // While a shift is open there is no count yet, so variance and closing cash stay empty.
  EXPECT_EQ(open->open_shift->variance_cents, std::nullopt);
  EXPECT_EQ(open->open_shift->closing_cash_cents, std::nullopt);

  auto closed = close_shift(path_, staff_, 32500);
  ASSERT_TRUE(closed) << closed.error();
  EXPECT_EQ(closed->open_shift, std::nullopt);
  ASSERT_EQ(closed->closed_shifts.size(), 1u);
  const ShiftRecord& s = closed->closed_shifts[0];
  EXPECT_EQ(s.id, shift);
  EXPECT_EQ(s.cashier, "Sam");
  EXPECT_EQ(s.opening_float_cents, 10000);
  // Only the two cash sales count here; the card sale is reported separately as non-cash sales.
  EXPECT_EQ(s.sales_cents, 25000);
  EXPECT_EQ(s.refunds_cents, 2000);
  EXPECT_EQ(s.non_cash_sales_cents, 8000);
  EXPECT_EQ(s.expected_cash_cents, 33000);
  EXPECT_EQ(s.closing_cash_cents, 32500);
  // Variance is counted minus expected: 32500 − 33000 = −500.
  EXPECT_EQ(s.variance_cents, -500);
  EXPECT_TRUE(s.closed_at.has_value());
  // The audit details show cents as two-decimal amounts, so 33000 appears as 330.00 and −500 as
  // -5.00.
  EXPECT_EQ(texts("SELECT actor_user_id || '|' || entity_type || '|' || entity_id || '|' || "
                  "details FROM audit_log WHERE action = 'close'"),
            Strings{fmt::format("{}|shift|{}|Expected 330.00; counted 325.00; variance -5.00",
                                staff_, shift)});
}

TEST_F(ShiftsTest, OpenShiftsExpectedCashFollowsEachSale) {
  const int64_t shift = opened(0);
  add_sale({.total_cents = 450, .shift_id = shift});
  // Reading between sales shows expected cash tracks the sales present at each read: 0 + 450, then
  // 0 + 450 + 300.
  auto first = load_shift_data(path_, staff_);
  add_sale({.total_cents = 300, .shift_id = shift});
  auto second = load_shift_data(path_, staff_);
  ASSERT_TRUE(first && first->open_shift && second && second->open_shift);
  EXPECT_EQ(first->open_shift->expected_cash_cents, 450);
  EXPECT_EQ(second->open_shift->expected_cash_cents, 750);
}

TEST_F(ShiftsTest, SecondOpenShiftIsRefusedAndTheFirstStaysAsItWas) {
  opened(2500);
  const auto before = whole_file();
  EXPECT_EQ(error_of(open_shift(path_, staff_, 100)), "This cashier already has an open shift");
  EXPECT_EQ(whole_file(), before);
}

TEST_F(ShiftsTest, ClosingWithNoOpenShiftIsRefusedAndChangesNothing) {
  opened(100);
  ASSERT_TRUE(close_shift(path_, staff_, 100));
  const auto before = whole_file();
  EXPECT_EQ(error_of(close_shift(path_, staff_, 100)), "No open shift was found");
  // admin_ never opened a shift and gets the same refusal as staff_, whose shift is already
  // closed.
  EXPECT_EQ(error_of(close_shift(path_, admin_, 100)), "No open shift was found");
  EXPECT_EQ(whole_file(), before);
}

TEST_F(TempDbTest, NegativeShiftAmountsAreRefusedBeforeOpeningTheFile) {
  EXPECT_EQ(error_of(open_shift(path_, 1, -1)), "Opening float cannot be negative");
  EXPECT_EQ(error_of(close_shift(path_, 1, -1)), "Counted cash cannot be negative");
  // The file was never created, so both negative amounts are refused before any database access.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(ShiftsTest, SalesOutsideAnyShiftAreInNoReconciliation) {
  add_sale({.total_cents = 999, .cashier_user_id = staff_});
  const int64_t shift = opened(1000);
  add_sale({.total_cents = 500, .shift_id = shift, .cashier_user_id = staff_});
  add_sale({.total_cents = 777, .cashier_user_id = staff_});
  // Only the 500 sale carries the shift id; the 999 and 777 sales by the same cashier have none.
  // That gives 1000 + 500 = 1500, and variance 0.
  auto closed = close_shift(path_, staff_, 1500);
  ASSERT_TRUE(closed) << closed.error();
  ASSERT_EQ(closed->closed_shifts.size(), 1u);
  EXPECT_EQ(closed->closed_shifts[0].sales_cents, 500);
  EXPECT_EQ(closed->closed_shifts[0].variance_cents, 0);
}

TEST_F(ShiftsTest, ClosedShiftsComeNewestFirstBesideTheOpenOneAndEachCashierSeesHisOwn) {
  const int64_t first = opened(0);
  ASSERT_TRUE(close_shift(path_, staff_, 0));
  const int64_t second = opened(0);
  ASSERT_TRUE(close_shift(path_, staff_, 0));
  const int64_t third = opened(700);
  // admin_'s open shift must not show up in staff_'s data below.
  ASSERT_TRUE(open_shift(path_, admin_, 100));

  auto r = load_shift_data(path_, staff_);
  ASSERT_TRUE(r && r->open_shift) << error_of(r);
  EXPECT_EQ(r->open_shift->id, third);
  ASSERT_EQ(r->closed_shifts.size(), 2u);
  // Closed shifts come newest first, so second precedes first.
  EXPECT_EQ(r->closed_shifts[0].id, second);
  EXPECT_EQ(r->closed_shifts[1].id, first);
  EXPECT_EQ(r->closed_shifts[0].closing_cash_cents, 0);
}

TEST_F(ShiftsTest, LaterRefundRaisesAClosedShiftsRefundsButNotItsStoredExpectedCash) {
  const int64_t shift = opened(1000);
  const int64_t sale = add_sale({.total_cents = 2000, .shift_id = shift});
  ASSERT_TRUE(close_shift(path_, staff_, 3000));
  ASSERT_TRUE(record_refund(path_, sale, 500, PaymentMethod::Cash, "Late complaint", admin_));
  auto r = load_shift_data(path_, staff_);
  ASSERT_TRUE(r && r->closed_shifts.size() == 1u) << error_of(r);
  EXPECT_EQ(r->closed_shifts[0].refunds_cents, 500);
  // The late 500 refund raises refunds_cents, but expected cash stays at the 1000 + 2000 stored at
  // close.
  EXPECT_EQ(r->closed_shifts[0].expected_cash_cents, 3000);
}

TEST_F(ShiftsTest, CountBeyondSixtyFourBitsIsRefusedNotWrapped) {
  const int64_t shift = opened(0);
  const int64_t sale = add_sale({.total_cents = 100, .payment_method = "card", .shift_id = shift});
  add_refund(sale, 100);  // expected cash is now -1.00
  const auto before = whole_file();
  // Expected cash is −100, so counting INT64_MAX makes the variance INT64_MAX + 100, beyond 64
  // bits; the close is refused and nothing is written.
  EXPECT_EQ(error_of(close_shift(path_, staff_, std::numeric_limits<int64_t>::max())),
            "Cash amounts are out of range");
  EXPECT_EQ(whole_file(), before);
}

// Only money paid out of the drawer leaves it: a refund counts by its own method, never by the
// method its sale was paid with.
TEST_F(ShiftsTest, ARefundCountsAgainstTheDrawerByHowItWasPaidBack) {
  const int64_t shift = opened(1000);
  const int64_t cash_sale = add_sale({.total_cents = 10000, .shift_id = shift});
  const int64_t card_sale =
      add_sale({.total_cents = 8000, .payment_method = "card", .shift_id = shift});
  ASSERT_TRUE(record_refund(path_, cash_sale, 3000, PaymentMethod::Card, "Card back", admin_));
  ASSERT_TRUE(record_refund(path_, card_sale, 2000, PaymentMethod::Cash, "Cash back", admin_));
  // 9000: the 3000 refund paid back by card leaves no cash, and the 8000 card sale never entered
  // the drawer.
  constexpr int64_t kExpected = 1000 + 10000 - 2000;

  auto open = load_shift_data(path_, staff_);
  ASSERT_TRUE(open && open->open_shift) << error_of(open);
  // Only the refund paid in cash is counted, even though it was against the card sale.
  EXPECT_EQ(open->open_shift->refunds_cents, 2000);
  EXPECT_EQ(open->open_shift->expected_cash_cents, kExpected);

  auto closed = close_shift(path_, staff_, kExpected);
  ASSERT_TRUE(closed && closed->closed_shifts.size() == 1u) << error_of(closed);
  const ShiftRecord& s = closed->closed_shifts[0];
  EXPECT_EQ(s.refunds_cents, 2000);
  EXPECT_EQ(s.expected_cash_cents, kExpected);
  EXPECT_EQ(s.variance_cents, 0);
}

// The one open-shift statement gives what a sale and a close each read with their own
// statement: no shift, closed shifts only, and an open shift after closed ones.
TEST_F(ShiftsTest, OneOpenShiftStatementGivesWhatSaleAndCloseRead) {
  // Ids 1–3 are closed shifts, two for staff_ and one for admin_. opened then takes id 4, and id 5
  // is another closed shift for staff_.
  exec(
      "INSERT INTO shifts (cashier_user_id, opening_float_cents, closed_at) VALUES (?, 500, "
      "CURRENT_TIMESTAMP), (?, 700, CURRENT_TIMESTAMP), (?, 900, CURRENT_TIMESTAMP)",
      {staff_, staff_, admin_});
  opened(1200);
  exec(
      "INSERT INTO shifts (cashier_user_id, opening_float_cents, closed_at) VALUES (?, 300, "
      "CURRENT_TIMESTAMP)",
      {staff_});
  constexpr const char* kSaleReads =
      "SELECT id FROM shifts WHERE cashier_user_id=? AND closed_at IS NULL ORDER BY id DESC "
      "LIMIT 1";
  constexpr const char* kCloseReads =
      "SELECT id || '|' || opening_float_cents FROM shifts WHERE cashier_user_id=? AND closed_at "
      "IS NULL";
  // former_admin_ has no shifts, so both statements return no rows and found holds no shift.
  for (int64_t cashier : {staff_, admin_, former_admin_}) {
    auto c = open();
    auto found = find_open_shift(c, cashier);
    ASSERT_TRUE(found) << found.error();
    const Strings as_sale = found->has_value() ? Strings{std::to_string((*found)->id)} : Strings{};
    const Strings as_close =
        found->has_value()
            ? Strings{fmt::format("{}|{}", (*found)->id, (*found)->opening_float_cents)}
            : Strings{};
    EXPECT_EQ(as_sale, texts(kSaleReads, {cashier})) << cashier;
    EXPECT_EQ(as_close, texts(kCloseReads, {cashier})) << cashier;
  }
  // staff_'s open shift is id 4 with its 1200 float; the later closed shift 5 is skipped.
  EXPECT_EQ(texts(kCloseReads, {staff_}), Strings{"4|1200"});
}
