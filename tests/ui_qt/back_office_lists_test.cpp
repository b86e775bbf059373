// The back-office lists make widgets for the rows in view only: the same screen holding 10 or
// 10,000 rows costs about the same widgets, and the last row is still there to scroll to.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "main_window.h"
#include "ui/qt/lazy_rows.h"

namespace {

// Odd ids are dine-in at table 3 and even ids takeaway, and the total grows with the id.
SaleSummary sale_summary(int64_t id) {
  return SaleSummary{.id = id,
                     .total_cents = 1250 + id,
                     .service_type = id % 2 ? "Dine in" : "Takeaway",
                     .table_number = id % 2 ? std::optional<int64_t>(3) : std::nullopt,
                     .cashier = "Ann Vongsa",
                     .payment_method = "Card",
                     .created_at = "2024-05-01 12:30:45"};
}

// Rows are added from the highest id down, so id 1 is the last row, which is why its last_row text
// is "Receipt #1".
App receipts(int rows) {
  App app = admin_on(Screen::Receipts);
  for (int i = rows; i >= 1; --i) app.receipts.push_back(sale_summary(i));
  return app;
}

// The preview over the list it was opened from.
App receipt_preview(int rows) {
  // The preview is paired with rows, the id of the list's top row.
  App app = receipts(rows);
  Receipt r;
  OrderLine line;
  line.item.name = "Chicken soup";
  line.item.price_cents = 450;
  line.quantity = 2;
  r.lines = {line};
  r.totals.subtotal_cents = r.totals.total_cents = 900;
  app.receipt_preview.emplace(rows, std::move(r));
  return app;
}

// Ids ascend, so the last row is "Table n". Every third table is occupied, with an active order of
// its own id.
App tables(int rows) {
  App app = admin_on(Screen::Tables);
  for (int i = 1; i <= rows; ++i)
    app.tables.push_back(
        DiningTable{.id = i,
                    .number = static_cast<TableNumber>(i),
                    .seats = 4,
                    .status = i % 3 ? TableStatus::Vacant : TableStatus::Occupied,
                    .active_order_id = i % 3 ? std::nullopt : std::optional<int64_t>(i)});
  return app;
}

// Ids ascend, so the last row is "Cashier n"; every fifth account is an admin.
App users(int rows) {
  App app = admin_on(Screen::Users);
  for (int i = 1; i <= rows; ++i)
    app.users.push_back(User{.id = i,
                             .name = "Cashier " + std::to_string(i),
                             .username = "cashier" + std::to_string(i),
                             .role = i % 5 ? UserRole::Staff : UserRole::Admin,
                             .status = UserStatus::Active});
  return app;
}

// Sales are added from the highest id down, so the last recent sale is "#1"; the audit log holds
// as many entries.
App report(int rows) {
  App app = admin_on(Screen::Report);
  ReportData data;
  for (int i = rows; i >= 1; --i) {
    data.recent_sales.push_back(RecentSale{.id = i,
                                           .total_cents = 2000 + i,
                                           .service_type = "Takeaway",
                                           .table_number = std::nullopt,
                                           .cashier = "Ann Vongsa",
                                           .payment_method = "Cash",
                                           .refunded_cents = i % 4 ? 0 : 500,
                                           .created_at = "2024-05-01 12:30:45"});
    data.audit_log.push_back(AuditEntry{.actor = "Ann Vongsa",
                                        .action = "refund",
                                        .entity_type = "sale",
                                        .entity_id = i,
                                        .details = "Refund " + std::to_string(i),
                                        .created_at = "2024-05-01 12:30:45"});
  }
  app.report = std::move(data);
  return app;
}

// The open drawer over its closed shifts.
App shifts(int rows) {
  App app = admin_on(Screen::Shifts);
  // The open shift takes id rows+1, above every closed one. Each closed shift is a copy with its
  // own id, added from the highest down, so the last row reads "Shift #1".
  ShiftRecord open;
  open.id = rows + 1;
  open.cashier = "Ann Vongsa";
  open.opened_at = "2024-05-02 08:00:00";
  app.shift_data.open_shift = open;
  for (int i = rows; i >= 1; --i) {
    ShiftRecord s = open;
    s.id = i;
    s.closed_at = "2024-05-01 20:00:00";
    s.closing_cash_cents = s.variance_cents = 0;
    app.shift_data.closed_shifts.push_back(s);
  }
  return app;
}

// One back-office screen, with its state built for a given row count.
struct Screenful {
  const char* name;
  std::function<App(int)> state;
  // The text of the list's last row; the report's first list is its recent sales.
  std::function<QString(int)> last_row;
};

// Every count and label check follows a pump, so both sizes are measured after the same ten settle
// rounds.
void pump() {
  for (int i = 0; i < 10; ++i) settle();
}

// findChildren searches all descendants, not just direct children.
int widgets_of(QWidget* window) {
  return static_cast<int>(window->findChildren<QWidget*>().size());
}

// Only visible labels whose text matches exactly count.
bool shows_label(QWidget* window, const QString& text) {
  for (QLabel* l : window->findChildren<QLabel*>())
    if (l->isVisible() && l->text() == text) return true;
  return false;
}

TEST(BackOfficeLists, TenThousandRowsMakeAboutTheWidgetsOfTenAndTheLastIsThereToScrollTo) {
  const Screenful screens[] = {
      {"receipts", receipts, [](int) { return QString("Receipt #1"); }},
      {"receipt preview", receipt_preview, [](int) { return QString("Receipt #1"); }},
      {"tables", tables, [](int n) { return QString("Table %1").arg(n); }},
      {"users", users, [](int n) { return QString("Cashier %1").arg(n); }},
      {"report", report, [](int) { return QString("#1"); }},
      {"shifts", shifts, [](int) { return QString("Shift #1 · Ann Vongsa"); }},
  };
  for (const Screenful& s : screens) {
    SCOPED_TRACE(s.name);
    int few = 0;
    {
      MainWindow main(s.state(10));
      pump();
      few = widgets_of(main.window());
    }
    MainWindow main(s.state(10'000));
    pump();
    QWidget* window = main.window();
    const int many = widgets_of(window);
    // A list of ten may stand shorter than a full one, which shows as many rows as its height
    // holds; widgets for every row would be thousands.
    EXPECT_LE(many, 2 * few) << "10 rows: " << few << " widgets, 10,000: " << many;

    // The first LazyRows found is taken; on the report screen that is the recent-sales list.
    auto* list = window->findChild<ui::qt::LazyRows*>();
    if (list == nullptr) {
      ADD_FAILURE() << "no list that makes its rows as they show";
      // Skips the scrolling checks for a screen without such a list and goes on to the next
      // screen.
      continue;
    }
    // Before scrolling, the last row is not shown. After scrolling to the maximum it is, so rows
    // are made as they come into view.
    EXPECT_FALSE(shows_label(window, s.last_row(10'000)));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    pump();
    EXPECT_TRUE(shows_label(window, s.last_row(10'000)));
  }
}

}  // namespace
