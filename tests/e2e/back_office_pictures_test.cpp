#include <optional>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "app/windows/windows.h"
#include "day_of_sales.h"
#include "pictures.h"
#include "signed_in.h"

using namespace day_of_sales;

// Pictures for a person to look at: kept in the folder QV_SCREENSHOT_DIR names.
TEST(BackOfficePictures, ReportReceiptsShiftsAndTheRefundDialogAfterADayOfSales) {
  const pictures::Output output;
  const std::optional<std::string> out = output.path();
  for (Language language : {Language::English, Language::Lao}) {
    const std::string tag = language == Language::Lao ? "lao" : "english";
    App report = admin_on(Screen::Report, language);
    report.report = day_of_sales::report();
    report.export_status =
        "Export saved to /home/ann/Library/Application Support/exports/sales-1797379200.csv";
    App refund = report;
    refund.refund_dialog = refund_too_large();
    App receipts = admin_on(Screen::Receipts, language);
    receipts.receipts = receipt_history();
    receipts.receipt_preview = std::pair{int64_t{1247}, previewed_receipt()};
    App shifts = admin_on(Screen::Shifts, language);
    shifts.shift_data.open_shift = shift(91, 0, std::nullopt);
    shifts.shift_data.closed_shifts = {shift(90, 10, 56'500), shift(89, 34, 57'000),
                                       shift(88, 58, 60'125)};
    shifts.counted_cash_input = "563.50";
    for (auto& [name, app] : {std::pair{"report", report}, std::pair{"refund", refund},
                              std::pair{"receipts", receipts}, std::pair{"shifts", shifts}}) {
      const std::string path = fmt::format("{}/{}_{}.png", *out, name, tag);
      EXPECT_EQ(pictures::save(app, path), QSize(kMainWindowWidth, kMainWindowHeight)) << path;
    }
    // The report page scrolled to its end: the recent sales and the audit log.
    const std::string path = fmt::format("{}/report_end_{}.png", *out, tag);
    auto to_the_end = [](QWidget* main) {
      for (QScrollArea* page : main->findChildren<QScrollArea*>())
        if (!page->findChildren<QScrollArea*>().isEmpty())
          page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    };
    EXPECT_EQ(pictures::save(report, path, to_the_end), QSize(kMainWindowWidth, kMainWindowHeight));
  }
}
