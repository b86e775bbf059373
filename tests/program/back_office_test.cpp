/*
 * End-to-end tests of the back-office screens: the sales report, CSV and PDF exports, the receipts
 * list with preview and reprint, and cash shifts. Each test first runs the setup that leaves an
 * administrator signed in. It then seeds sales through sell, adjusts rows with exec and reads
 * counts with count, all against the fixture's database file. Checks cover app state, rendered
 * texts, audit rows, and the bytes a local Listener receives in place of a printer. Each helper
 * opens its own connection, so no connection is held between calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/checkout.h"
#include "database/receipts.h"
#include "database/refunds.h"
#include "database/user_accounts.h"
#include "driver.h"
#include "export/write.h"
#include "output/listener.h"
#include "printer/escpos.h"
#include "printer/receipt.h"
#include "ui/query.h"

namespace {

using M = Message;
namespace fs = std::filesystem;

// Used for every account the tests create; it is long enough to pass the password length rule.
const char* kPassword = "correct horse";

// Collects rendered texts that begin with "Receipt #" in view order, so tests can check which
// receipts a filter leaves and in what order.
std::vector<std::string> receipt_titles(const ui::Element<Message>& root) {
  std::vector<std::string> out;
  for (const std::string& t : ui::texts(root))
    if (t.starts_with("Receipt #")) out.push_back(t);
  return out;
}

class BackOfficeTest : public TempFolderTest {
 protected:
  // A first start that creates the administrator, who is left signed in.
  Driver admin_signed_in(std::optional<std::string> printer_host = std::nullopt,
                         uint16_t printer_port = 9100) {
    Driver d(loading_app(printer_host, printer_port));
    d.boot();
    d.send(M::SetupRestaurantNameChanged{"Lanxang Kitchen"});
    d.send(M::SetupAdminNameChanged{"Noy Admin"});
    d.send(M::AuthUsernameChanged{"admin"});
    d.send(M::AuthPasswordChanged{kPassword});
    d.send(M::SetupConfirmPasswordChanged{kPassword});
    d.send(M::SetupSubmitted{});
    // The failure text is streamed so that a refused setup shows why, not only the wrong mode.
    EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
    // The stored settings, read at start, name no printer; this test's printer stands in.
    d.app().printer_host = std::move(printer_host);
    d.app().printer_port = printer_port;
    return d;
  }

  // Records a paid sale of two units at half the total each: dine-in on the given table, or
  // takeaway when none is given. Returns the new sale id, or 0 after reporting a failed checkout
  // so the test can go on.
  int64_t sell(int64_t cashier, int64_t total, PaymentMethod method,
               std::optional<TableNumber> table = std::nullopt) {
    CheckoutRequest req{.active_order_id = std::nullopt,
                        .lines = {{.menu_item_id = 1,
                                   .quantity = 2,
                                   .unit_price_cents = total / 2,
                                   .modifiers = ""}},
                        .totals = {.subtotal_cents = total, .total_cents = total},
                        .cashier_user_id = cashier,
                        .table_number = table,
                        .service_type = table ? ServiceType::DineIn : ServiceType::Takeaway,
                        .payment_method = method};
    auto id = checkout(db_path(), req);
    EXPECT_TRUE(id) << id.error();
    return id.value_or(0);
  }

  // Runs one statement on a fresh connection. An ASSERT failing inside this void helper returns
  // from the helper only, not from the calling test.
  void exec(const std::string& sql) {
    auto c = db::connect(db_path());
    ASSERT_TRUE(c) << c.error();
    auto r = db::execute(*c, sql, {});
    ASSERT_TRUE(r) << r.error();
  }
  // Reads a single integer. It returns -1 after reporting any failure, so the caller's own
  // expectation also fails visibly.
  int64_t count(const std::string& sql) {
    auto c = db::connect(db_path());
    EXPECT_TRUE(c) << c.error();
    if (!c) return -1;
    auto r = db::query_value<int64_t>(*c, sql);
    EXPECT_TRUE(r) << r.error();
    return r.value_or(-1);
  }

  // Dereferences current_user without a check, so it is only valid while someone is signed in.
  static int64_t admin_id(Driver& d) { return d.app().current_user->id; }
};

TEST_F(BackOfficeTest, OpeningTheReportShowsTodayAndAllTimeAfterTwoSalesAndARefund) {
  Driver d = admin_signed_in();
  const int64_t admin = admin_id(d);
  const int64_t old_sale = sell(admin, 4000, PaymentMethod::Card, 4);
  const int64_t today_sale = sell(admin, 1000, PaymentMethod::Cash);
  // Moving the first sale back three days leaves only the second sale in today's figures.
  exec("UPDATE sales SET created_at = datetime('now', '-3 days') WHERE id = " +
       std::to_string(old_sale));
  ASSERT_TRUE(record_refund(db_path(), today_sale, 300, PaymentMethod::Cash, "cold soup", admin));

  d.send(M::ScreenSelected{Screen::Report});
  EXPECT_FALSE(d.app().busy);
  ASSERT_TRUE(d.app().report);
  const ReportData& r = *d.app().report;
  // Today: one order of 1000 cents with 300 refunded, giving $7.00 net. All time: 4000 + 1000 =
  // 5000 cents over two orders, a $25.00 average.
  EXPECT_EQ(r.today.orders, 1);
  EXPECT_EQ(r.today.revenue_cents, 1000);
  EXPECT_EQ(r.today.refunds_cents, 300);
  EXPECT_EQ(r.all_time.orders, 2);
  EXPECT_EQ(r.all_time.revenue_cents, 5000);

  auto view = d.main_view();
  EXPECT_TRUE(ui::find_by_text(view, "$10.00"));
  EXPECT_TRUE(ui::find_by_text(view, "$50.00"));
  // Items count as two per sale because sell always sells a quantity of 2.
  EXPECT_TRUE(ui::find_by_text(view, "1 orders · 2 items · $10.00 average"));
  EXPECT_TRUE(ui::find_by_text(view, "2 orders · 4 items · $25.00 average"));
  EXPECT_TRUE(ui::find_by_text(view, "$7.00 net"));
  EXPECT_TRUE(ui::find_by_text(view, "Dine in · Table 4"));
  EXPECT_TRUE(ui::find_button(view, "Refund more"));
  EXPECT_TRUE(ui::find_by_text(view, "refund sale #" + std::to_string(today_sale)));

  // A failed refresh keeps the report on screen.
  fs::remove(db_path());
  fs::create_directory(db_path());
  d.click("Refresh");
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(d.app().report_error,
            "error returned from database: (code: 14) unable to open database file");
  EXPECT_EQ(d.app().report->all_time.orders, 2);
}

TEST_F(BackOfficeTest, ExportsWriteTheirFilesBesideTheDatabaseAndShowThePath) {
  Driver d = admin_signed_in();
  // With no report loaded yet, an export is refused with a message and nothing is written.
  d.send(M::ExportCsvPressed{});
  EXPECT_EQ(d.app().export_status, "Load the report before exporting");

  sell(admin_id(d), 1250, PaymentMethod::Cash);
  d.send(M::ScreenSelected{Screen::Report});
  for (const char* label : {"Export CSV", "Export PDF"}) {
    SCOPED_TRACE(label);
    d.click(label);
    EXPECT_FALSE(d.app().busy);
    const std::string status = d.app().export_status.value_or("");
    ASSERT_TRUE(status.starts_with("Export saved to ")) << status;
    // The written path is whatever follows the fixed prefix, so the file itself can be checked on
    // disk.
    const fs::path written = status.substr(std::string("Export saved to ").size());
    EXPECT_EQ(written.parent_path(), export_folder(db_path()));
    EXPECT_EQ(written.extension(), std::string(label) == "Export CSV" ? ".csv" : ".pdf");
    EXPECT_GT(fs::file_size(written), 0u);
    EXPECT_TRUE(ui::find_by_text(d.main_view(), status));
  }

  // A file where the folder should be.
  fs::remove_all(export_folder(db_path()));
  // A plain file at the folder's path makes the export fail; the status carries the failure after
  // its prefix.
  std::ofstream(export_folder(db_path())) << "in the way";
  d.click("Export CSV");
  EXPECT_FALSE(d.app().busy);
  EXPECT_TRUE(d.app().export_status.value_or("").starts_with("Export failed: "))
      << d.app().export_status.value_or("");

  // Refused while a task runs too, as long as no report is held.
  d.app().report.reset();
  // Busy is forced on with no report held, and the status still names the missing report.
  d.app().busy = true;
  d.send(M::ExportPdfPressed{});
  EXPECT_EQ(d.app().export_status, "Load the report before exporting");
}

TEST_F(BackOfficeTest, ReceiptsListFiltersPreviewsAndReprintsToThePrinter) {
  Listener printer;
  ASSERT_TRUE(printer.ok());
  // A local listener stands in for the printer, and the app is pointed at its port.
  Driver d = admin_signed_in("127.0.0.1", printer.port());
  const int64_t takeaway = sell(admin_id(d), 1200, PaymentMethod::Cash);
  const int64_t dine_in = sell(admin_id(d), 3000, PaymentMethod::Card, 7);

  d.send(M::ScreenSelected{Screen::Receipts});
  EXPECT_FALSE(d.app().busy);
  ASSERT_EQ(d.app().receipts.size(), 2u);
  const std::string takeaway_title = "Receipt #" + std::to_string(takeaway);
  const std::string dine_in_title = "Receipt #" + std::to_string(dine_in);
  // The newest sale is listed first.
  EXPECT_EQ(receipt_titles(d.main_view()),
            (std::vector<std::string>{dine_in_title, takeaway_title}));
  // Surrounding spaces and letter case do not matter: " TAKE " keeps only the takeaway sale.
  d.type("Receipt, cashier, service, or table…", " TAKE ");
  EXPECT_EQ(receipt_titles(d.main_view()), std::vector<std::string>{takeaway_title});
  // A table number matches the dine-in sale on table 7.
  d.type("Receipt, cashier, service, or table…", "7");
  EXPECT_EQ(receipt_titles(d.main_view()), std::vector<std::string>{dine_in_title});

  d.click("Preview");
  ASSERT_TRUE(d.app().receipt_preview);
  EXPECT_EQ(d.app().receipt_preview->first, dine_in);
  auto preview = d.main_view();
  EXPECT_TRUE(ui::find_by_text(preview, "Dine in · Table 7"));
  EXPECT_TRUE(ui::find_by_text(preview, "Paid by: Card"));
  EXPECT_TRUE(ui::find_by_text(preview, "TOTAL"));
  // Previewing writes no reprint audit row; only printing does.
  EXPECT_EQ(count("SELECT COUNT(*) FROM audit_log WHERE action = 'reprint'"), 0);

  // Read from the store now, so the test can build the exact bytes the printer should receive.
  const auto stored = preview_receipt(db_path(), dine_in);
  ASSERT_TRUE(stored);
  d.click("Print receipt");
  EXPECT_FALSE(d.app().receipt_preview);
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(d.app().status, "Receipt #" + std::to_string(dine_in) + " reprinted");
  EXPECT_EQ(count("SELECT COUNT(*) FROM audit_log WHERE action = 'reprint' AND entity_id = " +
                  std::to_string(dine_in)),
            1);
  ASSERT_TRUE(printer.has_pending_connection());
  Fd connection = printer.accept();
  ASSERT_TRUE(connection.valid());
  // The expected stream is the same receipt queued from the stored data, followed by a full cut;
  // it must equal everything received before the app closed the connection.
  escpos::Commands expected;
  queue_receipt(expected, *stored, dine_in);
  expected.full_cut();
  EXPECT_EQ(read_until_closed(connection, std::chrono::seconds(5)),
            std::string(*expected.queued()));
}

// A hand-edited or older file: table numbers that the program's own writes never make.
TEST_F(BackOfficeTest, SalesOnTableNumbersBeyondTheTablesShowInTheReportTheHistoryAndTheReceipt) {
  Listener printer;
  ASSERT_TRUE(printer.ok());
  Driver d = admin_signed_in("127.0.0.1", printer.port());
  // Each sale is made on table 1 and then rewritten to a number outside the normal tables: 70000,
  // -1 and 300.
  for (int64_t table : {70000, -1, 300}) {
    const int64_t sale = sell(admin_id(d), 1000, PaymentMethod::Cash, 1);
    exec(fmt::format("UPDATE sales SET table_number = {} WHERE id = {}", table, sale));
  }
  // Listed in newest-first order, which is the reverse of the order the loop creates them in.
  const std::vector<std::string> services = {"Dine in · Table 300", "Dine in · Table -1",
                                             "Dine in · Table 70000"};

  d.send(M::ScreenSelected{Screen::Report});
  ASSERT_TRUE(d.app().report) << d.app().report_error.value_or("");
  const auto report = d.main_view();
  for (const std::string& service : services)
    EXPECT_TRUE(ui::find_by_text(report, service)) << service;

  d.send(M::ScreenSelected{Screen::Receipts});
  ASSERT_EQ(d.app().receipts.size(), 3u) << d.app().receipts_error.value_or("");
  std::vector<std::string> rows;
  for (const std::string& t : ui::texts(d.main_view()))
    if (t.starts_with("Dine in")) rows.push_back(t.substr(0, t.find(" · ", 8)));
  EXPECT_EQ(rows, services);

  // Newest first: 300 is sale 3, -1 sale 2, 70000 sale 1.
  for (const auto& [table, sale] : {std::pair{"300", 3}, {"-1", 2}, {"70000", 1}}) {
    // Typing the table number narrows the list, so the single Reprint click reaches that sale.
    d.type("Receipt, cashier, service, or table…", table);
    d.click("Reprint");
    ASSERT_EQ(d.app().status, fmt::format("Receipt #{} reprinted", sale));
    const Fd connection = printer.accept();
    const auto printed = read_until_closed(connection, std::chrono::seconds(5));
    ASSERT_TRUE(printed);
    // The printed bytes must carry the table line followed directly by the fixed command sequence
    // written here.
    EXPECT_NE(printed->find(fmt::format("Dine in - Table {}\x1b\x64\x01", table)),
              std::string::npos)
        << table;
  }
}

TEST_F(BackOfficeTest, AReprintThatCannotReachThePrinterIsStillAudited) {
  // A listener that does not accept connections, so connecting to its port is refused.
  Listener closed({.listen = false});
  ASSERT_TRUE(closed.ok());
  Driver d = admin_signed_in("127.0.0.1", closed.port());
  const int64_t sale = sell(admin_id(d), 1200, PaymentMethod::Cash);
  d.send(M::ScreenSelected{Screen::Receipts});
  d.click("Reprint");
  EXPECT_FALSE(d.app().busy);
  const std::string error = d.app().receipts_error.value_or("");
  EXPECT_EQ(error, "IO error: Connection refused");
  EXPECT_EQ(d.app().status, "Receipt #" + std::to_string(sale) + " reprint failed: " + error);
  // The reprint is audited even though the print failed.
  EXPECT_EQ(count("SELECT COUNT(*) FROM audit_log WHERE action = 'reprint'"), 1);
}

TEST_F(BackOfficeTest, OpeningAndClosingAShiftGivesTheExpectedCashAndVariance) {
  Driver d = admin_signed_in();
  d.send(M::ScreenSelected{Screen::Shifts});
  EXPECT_FALSE(d.app().busy);
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "No open shift"));

  // Three decimal places are refused; an amount may have at most two.
  d.type("Opening float", "12.345");
  d.click("Open shift");
  EXPECT_EQ(d.app().shift_error, "Enter a valid opening float");
  EXPECT_FALSE(d.app().busy);
  d.type("Opening float", "100.00");
  // Typing a new value clears the error line.
  EXPECT_FALSE(d.app().shift_error);
  d.click("Open shift");
  EXPECT_FALSE(d.app().busy);
  ASSERT_TRUE(d.app().shift_data.open_shift);
  // A successful open empties the opening float input.
  EXPECT_EQ(d.app().opening_float_input, "");

  const int64_t cash = sell(admin_id(d), 2500, PaymentMethod::Cash);
  sell(admin_id(d), 8000, PaymentMethod::Card);
  ASSERT_TRUE(record_refund(db_path(), cash, 500, PaymentMethod::Cash, "spilt", admin_id(d)));
  d.send(M::ScreenSelected{Screen::Shifts});
  ASSERT_TRUE(d.app().shift_data.open_shift);
  // Expected cash: 10000 float + 2500 cash sale − 500 cash refund = 12000 cents; the card sale
  // adds nothing.
  EXPECT_EQ(d.app().shift_data.open_shift->expected_cash_cents, 12000);
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "$-5.00"));
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "$80.00"));

  d.type("Counted cash", "abc");
  d.click("Close shift");
  EXPECT_EQ(d.app().shift_error, "Enter a valid counted cash amount");
  // A count of 115 is 11500 cents, which is 500 below the expected 12000, so the variance is −500.
  d.type("Counted cash", "115");
  d.click("Close shift");
  EXPECT_FALSE(d.app().busy);
  EXPECT_FALSE(d.app().shift_error);
  EXPECT_FALSE(d.app().shift_data.open_shift);
  ASSERT_EQ(d.app().shift_data.closed_shifts.size(), 1u);
  const ShiftRecord& closed = d.app().shift_data.closed_shifts[0];
  EXPECT_EQ(closed.expected_cash_cents, 12000);
  EXPECT_EQ(closed.closing_cash_cents, 11500);
  EXPECT_EQ(closed.variance_cents, -500);
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "Variance $-5.00"));

  // Closing with none open: the store's refusal, inputs kept.
  d.send(M::CountedCashChanged{"1"});
  d.send(M::CloseShiftPressed{});
  EXPECT_EQ(d.app().shift_error, "No open shift was found");
  EXPECT_EQ(d.app().counted_cash_input, "1");

  // An empty float opens with 0.00.
  d.type("Opening float", "");
  d.click("Open shift");
  ASSERT_TRUE(d.app().shift_data.open_shift);
  EXPECT_EQ(d.app().shift_data.open_shift->opening_float_cents, 0);
}

TEST_F(BackOfficeTest, StaffReachReceiptsAndShiftsButNeverTheReport) {
  Driver d = admin_signed_in();
  sell(admin_id(d), 1200, PaymentMethod::Cash);
  ASSERT_TRUE(save_user(db_path(), std::nullopt, "Sam Staff", "sam", kPassword, UserRole::Staff,
                        UserStatus::Active));
  d.send(M::SignOutPressed{});
  d.send(M::AuthUsernameChanged{"sam"});
  d.send(M::AuthPasswordChanged{kPassword});
  d.send(M::SignInSubmitted{});
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn);

  // Staff who select the report stay on their current screen, and nothing is loaded.
  d.send(M::ScreenSelected{Screen::Report});
  EXPECT_NE(d.app().screen, Screen::Report);
  EXPECT_FALSE(d.app().report);
  d.send(M::ReportRefreshPressed{});  // a stray press starts nothing for staff
  EXPECT_FALSE(d.app().report);
  EXPECT_FALSE(d.app().busy);

  d.send(M::ScreenSelected{Screen::Receipts});
  EXPECT_EQ(d.app().screen, Screen::Receipts);
  // Staff see the receipts list, including the sale the administrator made.
  EXPECT_EQ(d.app().receipts.size(), 1u);
  d.send(M::ScreenSelected{Screen::Shifts});
  EXPECT_EQ(d.app().screen, Screen::Shifts);
  d.type("Opening float", "20");
  d.click("Open shift");
  ASSERT_TRUE(d.app().shift_data.open_shift);
  // The shift is credited to the signed-in staff member, not to the administrator.
  EXPECT_EQ(d.app().shift_data.open_shift->cashier, "Sam Staff");
}

}  // namespace
