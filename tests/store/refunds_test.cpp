/*
 * Tests record_refund through a table of cases run against a 10.00 sale. Each refused case is
 * checked by its error text and by the whole file being left unchanged. Further tests cover
 * trimming of the reason, checks that run before any file is opened, and how a cash refund of a
 * card sale enters its shift's cash. Cases where two faults meet fix the order of the checks: the
 * reason before the amount, and authorization before the sale's existence.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <vector>

#include "database/refunds.h"
#include "database/shifts.h"
#include "models/shifts.h"
#include "store/sales_fixture.h"

namespace {

using Strings = std::vector<std::string>;

enum class Actor { Admin, Staff, FormerAdmin };

// One refund attempt. Every field but the name has a default, so each case sets only what it
// varies; unless refused is set, the refund is expected to be stored.
struct RefundCase {
  const char* name;
  std::vector<int64_t> earlier_refunds{};  // against the 10.00 sale
  bool unknown_sale = false;
  int64_t amount_cents = 100;
  const char* reason = "Cold coffee";
  Actor actor = Actor::Admin;
  const char* refused = nullptr;  // none: accepted
};

// The remaining refundable amount is 1000 less the earlier refunds. After 400, a refund of 700 is
// refused with 6.00 left and exactly 600 is accepted; after the whole 1000, even one cent is
// refused. BlankReason includes an ideographic space, so blank means more than ASCII whitespace.
const RefundCase kRefundCases[] = {
    {.name = "WholeTotal", .earlier_refunds = {}, .amount_cents = 1000},
    {.name = "OneCentAfterTheWhole",
     .earlier_refunds = {1000},
     .amount_cents = 1,
     .refused = "Refund exceeds the remaining refundable amount of 0.00"},
    {.name = "MoreThanTheRest",
     .earlier_refunds = {400},
     .amount_cents = 700,
     .refused = "Refund exceeds the remaining refundable amount of 6.00"},
    {.name = "ExactlyTheRest", .earlier_refunds = {400}, .amount_cents = 600},
    {.name = "EmptyReasonBeforeZeroAmount",
     .amount_cents = 0,
     .reason = "",
     .refused = "A refund reason is required"},
    {.name = "BlankReason",
     .amount_cents = 0,
     .reason = " \t\u3000\n",
     .refused = "A refund reason is required"},
    {.name = "ZeroAmount", .amount_cents = 0, .refused = "Refund amount must be greater than zero"},
    {.name = "NegativeAmount",
     .amount_cents = -500,
     .refused = "Refund amount must be greater than zero"},
    {.name = "Staff", .actor = Actor::Staff, .refused = "Administrator authorization is required"},
    {.name = "InactiveAdministrator",
     .actor = Actor::FormerAdmin,
     .refused = "Administrator authorization is required"},
    {.name = "UnknownSale", .unknown_sale = true, .refused = "Sale was not found"},
    {.name = "StaffForUnknownSale",
     .unknown_sale = true,
     .actor = Actor::Staff,
     .refused = "Administrator authorization is required"},
};

class RefundTest : public SalesTest, public ::testing::WithParamInterface<RefundCase> {
 protected:
  // Maps a case's actor to the fixture's user ids; any other value falls to the administrator.
  int64_t actor(Actor a) const {
    switch (a) {
      case Actor::Staff:
        return staff_;
      case Actor::FormerAdmin:
        return former_admin_;
      default:
        return admin_;
    }
  }
};

}  // namespace

TEST_P(RefundTest, IsRecordedOrRefusedLeavingTheFileAsItWas) {
  const RefundCase& c = GetParam();
  const int64_t sale = add_sale({.total_cents = 1000});
  // add_refund stores refund rows directly. The audit count below stays at 1, so these earlier
  // refunds add no audit rows.
  for (int64_t earlier : c.earlier_refunds) add_refund(sale, earlier);
  const int64_t target = c.unknown_sale ? sale + 1 : sale;
  // The file's bytes before the call. A refused refund must leave them identical, so neither a
  // refund row nor an audit row may be written on refusal.
  const auto before = whole_file();

  auto r =
      record_refund(path_, target, c.amount_cents, PaymentMethod::Cash, c.reason, actor(c.actor));

  if (c.refused) {
    EXPECT_EQ(error_of(r), c.refused);
    EXPECT_EQ(whole_file(), before);
    return;
  }
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(texts("SELECT sale_id || '|' || amount_cents || '|' || method || '|' || reason || "
                  "'|' || authorized_by FROM refunds ORDER BY id DESC LIMIT 1"),
            Strings{fmt::format("{}|{}|cash|Cold coffee|{}", sale, c.amount_cents, admin_)});
  // Exactly one audit row: the one this accepted refund wrote.
  EXPECT_EQ(texts("SELECT COUNT(*) FROM audit_log"), Strings{"1"});
}

// Each instance takes its case's name, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Refunds, RefundTest, ::testing::ValuesIn(kRefundCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SalesTest, RefundReasonIsStoredAndAuditedTrimmed) {
  const int64_t sale = add_sale({.total_cents = 1250, .payment_method = "card"});
  // The reason carries a no-break space and a newline, and both are trimmed before storage and in
  // the audit text. The refund keeps its own method, bank transfer, though the sale was paid by
  // card.
  ASSERT_TRUE(record_refund(path_, sale, 250, PaymentMethod::BankTransfer, "\u00a0 Wrong order \n",
                            admin_));
  EXPECT_EQ(texts("SELECT reason || '|' || method FROM refunds"),
            Strings{"Wrong order|bank_transfer"});
  // The audit details give the method's label and the amount in units, so 250 cents reads 2.50.
  EXPECT_EQ(texts("SELECT actor_user_id || '|' || action || '|' || entity_type || '|' || "
                  "entity_id || '|' || details FROM audit_log"),
            Strings{fmt::format("{}|refund|sale|{}|Bank transfer refund: 2.50; Wrong order", admin_,
                                sale)});
}

// Both refusals come before the database file is opened or made, so the file at path_ still does
// not exist afterwards. The sale id and user id 1 are never looked at.
TEST_F(TempDbTest, RefundChecksThatNeedNoFileComeFirst) {
  EXPECT_EQ(error_of(record_refund(path_, 1, 0, PaymentMethod::Cash, " ", 1)),
            "A refund reason is required");
  EXPECT_EQ(error_of(record_refund(path_, 1, 0, PaymentMethod::Cash, "x", 1)),
            "Refund amount must be greater than zero");
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(SalesTest, CardSaleRefundedInCashCountsInItsShiftsCash) {
  auto opened = open_shift(path_, staff_, 5000);
  ASSERT_TRUE(opened && opened->open_shift) << error_of(opened);
  const int64_t shift = opened->open_shift->id;
  const int64_t sale = add_sale({.total_cents = 3000, .payment_method = "card", .shift_id = shift});
  // A 1200 cash refund against a 3000 card sale in a shift that opened with 5000.
  ASSERT_TRUE(record_refund(path_, sale, 1200, PaymentMethod::Cash, "Overcharged", admin_));

  EXPECT_EQ(texts("SELECT method FROM refunds"), Strings{"cash"});
  auto data = load_shift_data(path_, staff_);
  ASSERT_TRUE(data && data->open_shift) << error_of(data);
  // The sale counts as non-cash, but the refund counts by its own method, so expected cash is 5000
  // - 1200 = 3800.
  EXPECT_EQ(data->open_shift->sales_cents, 0);
  EXPECT_EQ(data->open_shift->non_cash_sales_cents, 3000);
  EXPECT_EQ(data->open_shift->refunds_cents, 1200);
  EXPECT_EQ(data->open_shift->expected_cash_cents, 5000 - 1200);
}
