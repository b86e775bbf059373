#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "day_of_sales.h"
#include "pictures.h"
#include "qt_driving.h"
#include "screens/report.h"
#include "signed_in.h"

using namespace day_of_sales;
using namespace qt_driving;

namespace {

QScrollArea* enclosing_scroll_area(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* s = qobject_cast<QScrollArea*>(p)) return s;
  return nullptr;
}

// Where a widget lies in the window's coordinates.
QRect in_window(QWidget* w, QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

}  // namespace

// At the main window's own size, a day's summary, breakdowns and ten best sellers take the whole
// height; the recent sales and the audit log must still get room for rows.
TEST(BackOfficeLayout, TheReportsListsKeepRoomForRowsAtTheWindowsSize) {
  App app = signed_in_admin(Screen::Report, Language::English);
  app.report = day_of_sales::report();
  pictures::Shown shown(app);
  ASSERT_NE(shown.main, nullptr);

  QScrollArea* sales = enclosing_scroll_area(label(shown.main, "#1250"));
  QScrollArea* audit = enclosing_scroll_area(label(shown.main, "refund sale #1248"));
  ASSERT_TRUE(sales && audit);
  EXPECT_GE(sales->height(), 300);
  EXPECT_GE(audit->height(), 150);
  QScrollArea* page = enclosing_scroll_area(sales);
  ASSERT_NE(page, nullptr) << "the page scrolls to its lists";
  EXPECT_EQ(page, enclosing_scroll_area(audit));

  page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
  pictures::let_it_paint();
  const QRect window = shown.main->rect();
  EXPECT_TRUE(window.contains(in_window(audit, shown.main)));
  EXPECT_TRUE(window.contains(in_window(label(shown.main, "Audit log"), shown.main)));
}

// Every row's cells line up under the headings, whatever its refund button reads.
TEST(BackOfficeLayout, TheRecentSalesColumnsLineUpWithRefundMoreAmongTheRows) {
  App app = signed_in_admin(Screen::Report, Language::English);
  app.report = day_of_sales::report();
  const RecentSale& refunded = app.report->recent_sales.at(4);  // fully refunded
  const RecentSale& plain = app.report->recent_sales.at(1);
  ASSERT_EQ(refunded.refunded_cents, refunded.total_cents);
  ASSERT_EQ(plain.refunded_cents, 0);
  pictures::Shown shown(app);
  ASSERT_NE(shown.main, nullptr);

  QScrollArea* sales = enclosing_scroll_area(label(shown.main, "#1250"));
  ASSERT_NE(sales, nullptr);
  auto left_of = [&](const std::string& text) {
    QLabel* l = label(sales, text);
    return l ? l->mapTo(shown.main, QPoint(0, 0)).x() : -1;
  };
  const int total = left_of("Total");
  ASSERT_GE(total, 0);
  EXPECT_EQ(left_of("$0.00 net"), total);
  EXPECT_EQ(left_of(recent_sale_total_text(plain)), total);
  const int cashier = left_of("Cashier");
  EXPECT_EQ(left_of(refunded.cashier), cashier);
  EXPECT_EQ(left_of(plain.cashier), cashier);
}

// The preview is as wide as its paper, in the middle of the window, over the list.
TEST(BackOfficeLayout, TheReceiptPreviewSitsInTheMiddleAsWideAsItsPaper) {
  App app = signed_in_admin(Screen::Receipts, Language::English);
  app.receipts = receipt_history();
  app.receipt_preview = std::pair{int64_t{1247}, previewed_receipt()};
  pictures::Shown shown(app);
  ASSERT_NE(shown.main, nullptr);

  QLabel* heading = label(shown.main, "Receipt printer preview");
  ASSERT_NE(heading, nullptr);
  const QRect title_row = in_window(heading->parentWidget(), shown.main);
  EXPECT_LT(title_row.width(), 520);
  EXPECT_NEAR(title_row.center().x(), shown.main->width() / 2, 20);
  QScrollArea* paper = enclosing_scroll_area(label(shown.main, "QUORVANTA"));
  ASSERT_NE(paper, nullptr);
  EXPECT_LE(in_window(paper, shown.main).right(), title_row.right() + 1);
}
