/*
 * Runs the back-office tasks against a freshly loaded database file: refund, report, receipt
 * history, receipt preview, reprint and shifts. Each test checks the single message a task ends in
 * and the fields it carries back. SetUp inserts a staff user, an administrator and one sale of
 * 1000 cents. run unwraps the one message, and as reads it as the expected kind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/orders/refund_tasks.h"
#include "app/receipts/receipt_tasks.h"
#include "app/report/report_tasks.h"
#include "app/shifts/shift_tasks.h"
#include "app/task_fixture.h"
#include "database/access/connection.h"
#include "database/access/statement.h"
#include "database/initial_load.h"
#include "temp_folder.h"

namespace {

// A migrated file with one staff member and one administrator.
class BackOfficeTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty folder path would put the database file in the working folder.
    ASSERT_FALSE(folder_.path().empty());
    ASSERT_TRUE(load_initial(path_));
    auto c = db::connect(path_);
    ASSERT_TRUE(c);
    // Staff is inserted before admin; each row uses the role string as both username and role.
    for (const char* role : {"staff", "admin"})
      ASSERT_TRUE(db::execute(*c,
                              "INSERT INTO users (name, username, password_hash, role) VALUES "
                              "(?, ?, 'x', ?)",
                              {std::string("User ") + role, role, role}));
    ASSERT_TRUE(db::execute(*c, "INSERT INTO sales (total_cents) VALUES (1000)"));
  }

  // The one message the task ends in.
  Message run(const ui::Task<Message>& task) {
    // EXPECT rather than ASSERT lets the test go on, with a default Message when no message came.
    const std::vector<Message> out = messages_of(task);
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? Message{} : out.front();
  }

  template <class Kind>
  Kind as(const Message& m) {
    // get_if yields null when the message holds another kind; a default Kind is returned then so
    // the caller can still read fields after the failure.
    const Kind* k = std::get_if<Kind>(&m);
    EXPECT_NE(k, nullptr);
    return k ? *k : Kind{};
  }

  // These ids are the ones the rows inserted in SetUp are expected to get as the first of their
  // tables.
  static constexpr int64_t kStaff = 1, kAdmin = 2, kSale = 1;
  TempFolder folder_{"qv-back-office"};
  std::string path_ = (folder_.path() / "quorvanta.db").string();
};

}  // namespace

TEST_F(BackOfficeTasksTest, RefundEndsInRefundDone) {
  // A reason made of a single space is refused; the same request with a real reason then succeeds.
  auto refused = as<Message::RefundDone>(run(record_refund_task(
      path_, {.sale_id = kSale, .amount_cents = 100, .reason = " ", .actor_user_id = kAdmin})));
  EXPECT_EQ(refused.result.error(), "A refund reason is required");
  auto done = as<Message::RefundDone>(run(record_refund_task(
      path_, {.sale_id = kSale, .amount_cents = 100, .reason = "Cold", .actor_user_id = kAdmin})));
  EXPECT_TRUE(done.result.has_value());
}

// One user's data comes back with the session it was asked for in.
constexpr uint64_t kSession = 3;

TEST_F(BackOfficeTasksTest, ReportAndReceiptLoadsEndInTheirMessages) {
  auto report = as<Message::ReportLoaded>(run(load_report_task(path_, kSession)));
  ASSERT_TRUE(report.result);
  // The 1000 cents are the one sale inserted in SetUp.
  EXPECT_EQ(report.result->all_time.revenue_cents, 1000);
  EXPECT_EQ(report.session, kSession);
  auto history = as<Message::ReceiptsLoaded>(run(load_receipts_task(path_, kSession)));
  ASSERT_TRUE(history.result);
  EXPECT_EQ(history.result->size(), 1u);
  EXPECT_EQ(history.session, kSession);
}

TEST_F(BackOfficeTasksTest, PreviewAndReprintCarryTheSaleIdEitherWay) {
  auto preview =
      as<Message::ReceiptPreviewLoaded>(run(preview_receipt_task(path_, kSale, kSession)));
  EXPECT_EQ(preview.sale_id, kSale);
  EXPECT_TRUE(preview.result);
  // Sale 7 does not exist; the message still carries 7 and the session, so the reply can be
  // matched to its request.
  auto missing = as<Message::ReceiptPreviewLoaded>(run(preview_receipt_task(path_, 7, kSession)));
  EXPECT_EQ(missing.sale_id, 7);
  EXPECT_EQ(missing.result.error(), "Receipt was not found");
  EXPECT_EQ(missing.session, kSession);
  auto reprint = as<Message::ReprintLoaded>(run(prepare_reprint_task(path_, kSale, kStaff)));
  EXPECT_EQ(reprint.sale_id, kSale);
  EXPECT_TRUE(reprint.result);
}

TEST_F(BackOfficeTasksTest, ShiftTasksEndInTheirMessages) {
  auto none = as<Message::ShiftsLoaded>(run(load_shifts_task(path_, kStaff, kSession)));
  ASSERT_TRUE(none.result);
  EXPECT_FALSE(none.result->open_shift);
  // Opening with a 500-cent float and closing with 400 counted gives a variance of 400 - 500 =
  // -100.
  auto opened = as<Message::ShiftSaved>(run(open_shift_task(path_, kStaff, 500, kSession)));
  ASSERT_TRUE(opened.result && opened.result->open_shift);
  EXPECT_EQ(opened.result->open_shift->opening_float_cents, 500);
  auto closed = as<Message::ShiftSaved>(run(close_shift_task(path_, kStaff, 400, kSession)));
  ASSERT_TRUE(closed.result && closed.result->closed_shifts.size() == 1u);
  EXPECT_EQ(closed.result->closed_shifts[0].variance_cents, -100);
  EXPECT_EQ(closed.session, kSession);
}
