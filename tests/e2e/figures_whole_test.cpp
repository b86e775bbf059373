// Years of sales reach seven-digit ids and nine-digit amounts: every list and table draws each
// of its figures whole, at the least window size and on the usual screens.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>

#include "day_of_sales.h"
#include "signed_in.h"
#include "ui/qt/widgets.h"
#include "util/money.h"
#include "window_layout.h"

namespace {

constexpr int64_t kBigId = 1'000'002;
constexpr int64_t kBigCents = 11'010'998'898;  // $110109988.98
constexpr int64_t kTopPriceCents = 9'999'999;  // $99999.99

// Names may be cut short; so that every number the window shows is a figure, none holds one.
std::string without_number(std::string name) {
  return name.substr(0, name.rfind(' '));
}

// The newest of years of sales: the seven-digit ids, amounts of nine digits and a few small.
std::vector<RecentSale> big_recent_sales() {
  std::vector<RecentSale> sales;
  for (int i = 0; i < 12; ++i) {
    RecentSale s = day_of_sales::sale(i);
    s.id = kBigId - i;
    s.total_cents = i % 4 == 3 ? 5 : kBigCents - 1111 * i;
    if (i % 3 == 1) s.refunded_cents = 1;
    sales.push_back(s);
  }
  return sales;
}

App report_state(Language) {
  App app = admin_on(Screen::Report);
  ReportData r = day_of_sales::report();
  for (ReportSummary* s : {&r.today, &r.all_time}) {
    s->orders = kBigId;
    s->revenue_cents = s->gross_cents = kBigCents;
  }
  for (auto* rows : {&r.by_service_type, &r.by_cashier, &r.by_payment_method})
    for (ReportRow& row : *rows) {
      row.orders = kBigId;
      row.revenue_cents = kBigCents;
    }
  for (BestSeller& b : r.best_sellers) {
    b.quantity = kBigId;
    b.revenue_cents = 10'009'998'990;
  }
  r.recent_sales = big_recent_sales();
  for (AuditEntry& e : r.audit_log) e.entity_id = kBigId;
  app.report = std::move(r);
  return app;
}

std::vector<SaleSummary> big_receipts() {
  std::vector<SaleSummary> list;
  for (const RecentSale& s : big_recent_sales()) list.push_back(day_of_sales::summary_of(s));
  return list;
}

App receipts_state(Language) {
  App app = admin_on(Screen::Receipts);
  app.receipts = big_receipts();
  return app;
}

App preview_state(Language language) {
  App app = receipts_state(language);
  Receipt r = day_of_sales::previewed_receipt();
  for (OrderLine& l : r.lines) {
    l.item.price_cents = kTopPriceCents;
    l.quantity = 1100;
  }
  r.totals = {.subtotal_cents = kBigCents,
              .discount_cents = kBigCents / 10,
              .service_charge_cents = kBigCents / 10,
              .tax_cents = kBigCents / 10,
              .tip_cents = kBigCents / 10,
              .total_cents = kBigCents};
  app.receipt_preview = std::pair{kBigId, r};
  return app;
}

ShiftRecord big_shift(int64_t id, bool closed) {
  ShiftRecord s =
      day_of_sales::shift(id, 10, closed ? std::optional<int64_t>(kBigCents) : std::nullopt);
  s.opening_float_cents = s.sales_cents = s.non_cash_sales_cents = s.refunds_cents = kBigCents;
  s.expected_cash_cents = kBigCents;
  if (closed) s.variance_cents = -kBigCents;
  return s;
}

App shifts_state(Language) {
  App app = admin_on(Screen::Shifts);
  app.shift_data.open_shift = big_shift(kBigId, false);
  for (int i = 1; i <= 10; ++i) app.shift_data.closed_shifts.push_back(big_shift(kBigId - i, true));
  return app;
}

App tables_state(Language) {
  App app = admin_on(Screen::Tables);
  app.tables = sample_tables(12);
  for (DiningTable& t : app.tables) {
    t.number = static_cast<TableNumber>(243 + t.id);
    t.seats = 100;
    if (t.active_order_id) t.active_order_id = kBigId;
  }
  return app;
}

App users_state(Language language) {
  App app = admin_on(Screen::Users, language);
  app.users = sample_users(12);
  for (User& u : app.users) u.name = without_number(u.name);
  return app;
}

std::vector<MenuItem> dear_menu() {
  std::vector<MenuItem> items = sample_menu(12);
  for (MenuItem& item : items) {
    item.name = without_number(item.name);
    item.price_cents = kTopPriceCents;
  }
  return items;
}

App menu_state(Language language) {
  App app = admin_on(Screen::Menu, language);
  app.menu_items = dear_menu();
  return app;
}

// The register with a dear menu, lines of a thousand of the dearest dishes and the strip's
// orders of years of sales.
App register_state(Language language) {
  App app = register_with_orders(language, 3, 3, 8);
  app.menu_items = dear_menu();
  for (OrderLine& l : app.cart) {
    l.item.name = "Cart dish";
    l.item.price_cents = kTopPriceCents;
    l.quantity = 1100;
  }
  app.discount_input = "10000000.00";
  app.tip_input = "99999999.99";
  app.financial_settings.tax_rate_bps = 1000;
  app.financial_settings.service_charge_bps = 1000;
  for (Order& o : app.open_orders) {
    o.id += kBigId;
    o.totals = {.subtotal_cents = kBigCents,
                .discount_cents = kBigCents / 10,
                .service_charge_cents = kBigCents / 10,
                .tax_cents = kBigCents / 10,
                .tip_cents = 0,
                .total_cents = kBigCents};
    for (OrderLine& l : o.lines) l.quantity = 1100;
    o.lines.push_back(o.lines.front());
  }
  app.active_order_id = app.open_orders.front().id;
  return app;
}

App customer_display_state(Language language) {
  App app = register_state(language);
  app.customer_display_window = app.main_window;  // the main window draws the display
  return app;
}

App kitchen_display_state(Language language) {
  App app = register_state(language);
  for (Order& o : app.open_orders) o.status = OrderStatus::SentToKitchen;
  app.kitchen_display_window = app.main_window;
  return app;
}

// The split bill of a resumed order whose lines hold a million of a cheap dish, half of each
// picked.
App split_state(Language language) {
  App app = register_state(language);
  SplitDialog dialog;
  for (OrderLine& l : app.cart) {
    l.item.price_cents = 1;
    l.quantity = static_cast<uint32_t>(kBigId);
    dialog.quantities.push_back(static_cast<uint32_t>(kBigId / 2));
  }
  app.split_dialog = dialog;
  return app;
}

struct Screenful {
  const char* name;
  std::function<App(Language)> state;
  bool bilingual;
};

const Screenful kFigureScreens[] = {
    {"report", report_state, false},
    {"receipts", receipts_state, false},
    {"receipt preview", preview_state, false},
    {"shifts", shifts_state, false},
    {"tables", tables_state, false},
    {"users", users_state, true},
    {"menu", menu_state, true},
    {"register", register_state, true},
    {"split dialog", split_state, true},
    {"customer display", customer_display_state, false},
    {"kitchen display", kitchen_display_state, false},
};

// Amounts, ids, counts and dates as the screens write them; the word joiner that keeps a minus
// sign with its amount draws nothing.
std::vector<QString> figures_in(const QString& text) {
  static const QRegularExpression figure(R"([$#]?-?\$?[0-9][0-9.:\-]*[0-9]|[$#]?[0-9])");
  std::vector<QString> out;
  for (auto it = figure.globalMatch(QString(text).remove(QChar(0x2060))); it.hasNext();)
    out.push_back(it.next().captured());
  return out;
}

// The lines a label draws in its width.
QStringList drawn_lines(const ui::qt::Label* label, int width) {
  const QStringList shown = label->shown_lines();  // cut short, when it elides
  if (shown != QStringList{label->text()}) return shown;
  if (!label->wordWrap()) return shown;
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.push_back(label->text().mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

// Whether `w` is cut at its sides by the widgets it lies in, up to the list or page that scrolls.
bool cut_at_the_sides(const QWidget* w) {
  QRect r(QPoint(0, 0), w->size());
  for (const QWidget* p = w; p->parentWidget(); p = p->parentWidget()) {
    const QWidget* parent = p->parentWidget();
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
      if (area->viewport() == parent) return false;
    r.translate(p->pos());
    if (r.left() < 0 || r.right() > parent->width() - 1) return true;
  }
  return false;
}

// Every figure of every text the window shows is drawn whole inside the room its text gets.
void expect_figures_whole(QWidget* window, const std::string& at) {
  for (ui::qt::Label* label : qt_driving::widgets_of<ui::qt::Label>(window)) {
    if (!label->isVisible()) continue;
    const QString text = label->text();
    const std::vector<QString> figures = figures_in(text);
    if (figures.empty()) continue;
    const std::string said = text.toStdString();
    EXPECT_FALSE(cut_at_the_sides(label)) << at << ": \"" << said << "\" lies past its row's end";
    const QFontMetrics fm = label->fontMetrics();
    const int room = label->contentsRect().width();
    const QStringList lines = drawn_lines(label, room);
    const Qt::Alignment align = label->alignment();
    for (const QString& f : figures) {
      bool whole = false;
      for (QString line : lines) {
        line.remove(QChar(0x2060));
        const qsizetype at_char = line.indexOf(f);
        if (at_char < 0) continue;
        const int spare = room - fm.horizontalAdvance(line);
        const int offset = align & Qt::AlignRight     ? spare
                           : align & Qt::AlignHCenter ? spare / 2
                                                      : 0;
        const int start = offset + fm.horizontalAdvance(line.left(at_char));
        const int end = offset + fm.horizontalAdvance(line.left(at_char + f.size()));
        whole = whole || (start >= 0 && end <= room);
      }
      EXPECT_TRUE(whole) << at << ": " << f.toStdString() << " of \"" << said << "\" is cut in "
                         << room << " px, drawn as \"" << lines.join(" | ").toStdString() << "\"";
    }
  }
  for (auto* button : qt_driving::widgets_of<ui::qt::Button>(window)) {
    if (!button->isVisible() || !button->label_mode() || figures_in(button->text()).empty())
      continue;
    EXPECT_LE(button->sizeHint().width(), button->width())
        << at << ": button " << button->text().toStdString() << " is cut";
  }
}

// Beside a dear price a short category is not cut to "Bak…": it takes a line of its own.
void expect_tile_categories_whole(QWidget* window, const std::vector<MenuItem>& menu,
                                  const std::string& at) {
  int seen = 0;
  for (auto* tile : window->findChildren<QPushButton*>()) {
    if (!tile->isVisible() || tile->toolTip().isEmpty()) continue;
    for (const MenuItem& item : menu) {
      if (tile->toolTip() != QString::fromStdString(item.name)) continue;
      for (auto* l : qt_driving::widgets_of<ui::qt::Label>(tile))
        if (l->text() == QString::fromStdString(item.category)) {
          ++seen;
          EXPECT_EQ(l->shown_lines(), QStringList{l->text()})
              << at << ": the category " << item.category << " is cut beside "
              << format_money(item.price_cents);
        }
    }
  }
  EXPECT_GT(seen, 0) << at << ": no tile shows";
}

}  // namespace

TEST(FiguresWhole, EveryListAndTableDrawsSevenDigitIdsAndNineDigitAmountsWhole) {
  for (const Screenful& s : kFigureScreens)
    for (Language language : {Language::English, Language::Lao}) {
      if (language == Language::Lao && !s.bilingual) continue;
      for (QSize size :
           {QSize(kMainWindowMinWidth, kMainWindowMinHeight), QSize(1024, 768), QSize(1366, 768)}) {
        const std::string at =
            fmt::format("{} in {} at {}x{}", s.name, language == Language::Lao ? "Lao" : "English",
                        size.width(), size.height());
        const App app = s.state(language);
        window_layout::Opened window(app, size);
        ASSERT_TRUE(window.main) << at;
        expect_figures_whole(window.main, at);
        if (app.screen == Screen::Pos && !app.customer_display_window &&
            !app.kitchen_display_window)
          expect_tile_categories_whole(window.main, app.menu_items, at);
      }
    }
}
