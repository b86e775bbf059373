#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "day_of_sales.h"
#include "pictures.h"
#include "qt_driving.h"
#include "screens/common/ui_text.h"
#include "screens/report.h"
#include "signed_in.h"
#include "window_layout.h"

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
  App app = admin_on(Screen::Report, Language::English);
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
  App app = admin_on(Screen::Report, Language::English);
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
  App app = admin_on(Screen::Receipts, Language::English);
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

// The role and status columns line up on every row, whatever its button reads, and the button's
// label fits it, in both languages.
TEST(BackOfficeLayout, TheUsersColumnsLineUpWhateverTheRowButtonReads) {
  for (Language language : {Language::English, Language::Lao}) {
    App app = admin_on(Screen::Users, language);
    app.users = sample_users(6);
    app.current_user = app.users.front();
    pictures::Shown shown(app);
    ASSERT_NE(shown.main, nullptr);
    const std::string signed_in(ui_text(language, Bilingual{"Signed in", "ກຳລັງໃຊ້ງານ"}));
    const std::string edit(ui_text(language, Bilingual{"Edit", "ແກ້ໄຂ"}));
    QPushButton* own = button_beside(shown.main, app.users[0].name, signed_in);
    QPushButton* other = button_beside(shown.main, app.users[1].name, edit);
    ASSERT_TRUE(own && other);
    EXPECT_EQ(in_window(own, shown.main).x(), in_window(other, shown.main).x());
    EXPECT_EQ(own->width(), other->width());
    EXPECT_LE(own->sizeHint().width(), own->width()) << signed_in << " is cut";
    // Both rows are admins' and staff's: their role texts start at one x.
    auto role_x = [&](const User& u) {
      QLabel* role = nullptr;
      for (QLabel* l : button_beside(shown.main, u.name, u.id == 1 ? signed_in : edit)
                           ->parentWidget()
                           ->findChildren<QLabel*>())
        if (l->text() == QString::fromStdString(std::string(stored_text(u.role)))) role = l;
      return role ? in_window(role, shown.main).x() : -1;
    };
    EXPECT_GE(role_x(app.users[0]), 0);
    EXPECT_EQ(role_x(app.users[0]), role_x(app.users[1]));
  }
}

// The shifts error line shows at the page's end and moves nothing above it: "Close shift" stays
// under the pointer that pressed it.
TEST(BackOfficeLayout, TheShiftsErrorLineMovesNothing) {
  App app = admin_on(Screen::Shifts, Language::English);
  app.shift_data.open_shift = shift(91, 0, std::nullopt);
  for (int i = 0; i < 12; ++i)
    app.shift_data.closed_shifts.push_back(shift(90 - i, 10 + 24 * i, 56'500 + i));
  for (QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
    auto close_shift_at = [&](const App& state) {
      window_layout::Opened shown(state, size);
      QPushButton* close = button(shown.main, "Close shift");
      EXPECT_NE(close, nullptr);
      if (QLabel* error = label(shown.main, "Enter a valid counted cash amount")) {
        EXPECT_TRUE(window_layout::seen_whole(error));
      }
      return close ? in_window(close, shown.main) : QRect();
    };
    App failed = app;
    failed.shift_error = "Enter a valid counted cash amount";
    EXPECT_EQ(close_shift_at(failed), close_shift_at(app)) << size.width();
  }
}

// A failed "Save general settings" shows its error where the page puts it, just above "Save
// settings" at its end, and scrolls the page to bring it into view.
TEST(BackOfficeLayout, TheSettingsErrorIsBroughtIntoViewWhereThePagePutsIt) {
  for (QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
    App app = settings_screen(Language::English);
    app.printer_port_input = "0";
    window_layout::Opened shown(app, size);
    ASSERT_TRUE(shown.main);
    ASSERT_FALSE(window_layout::seen_whole(button(shown.main, "Save settings")))
        << "the page's end is out of view at the start";
    click(button(shown.main, "Save general settings"));
    const std::string error = "Printer port must be between 1 and 65535";
    ASSERT_TRUE(pump_until([&] { return label(shown.main, error) != nullptr; }));
    EXPECT_TRUE(pump_until([&] { return window_layout::seen_whole(label(shown.main, error)); },
                           std::chrono::seconds(2)))
        << size.width();
    QPushButton* save = button(shown.main, "Save settings");
    ASSERT_NE(save, nullptr);
    EXPECT_LT(in_window(label(shown.main, error), shown.main).y(), in_window(save, shown.main).y());
  }
}
