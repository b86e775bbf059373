#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>

#include "day_of_sales.h"
#include "pictures.h"
#include "signed_in.h"
#include "ui/qt/containers.h"
#include "window_layout.h"

using namespace window_layout;

namespace {

// Texts as long as the forms take: the inputs take any length, and an error may be the store's
// own text of a failed write.
const std::string kStoreError =
    "error returned from database: (code: 1032) attempt to write a readonly database";
const std::string kLongName =
    "Grilled Mekong river fish with lemongrass, galangal and kaffir lime leaves, sticky rice, "
    "jeow bong and a side of fresh herbs from the garden";
const std::string kLongLaoName = "ປີ້ງປາແມ່ນ້ຳຂອງ ໃສ່ຫົວສິງໄຄ ຂ່າ ແລະ ໃບມ່ວງ ກັບເຂົ້າໜຽວ ແຈ່ວບອງ ແລະ ຜັກສົດຈາກສວນ";
// Fifty characters, the most a category name may have.
const std::string kLongestCategory = "Grilled and smoked specialities of the house, jeow";

std::string modifiers_of(std::size_t length) {
  std::string out;
  while (out.size() < length) out += "no onion, extra spicy, sauce on the side, ";
  return out.substr(0, length);
}

App register_with(Language language) {
  App app = crowded_register(language);
  app.cart[0].item.name = kLongName;
  app.cart[1].item.name = kLongLaoName;
  app.cart[2].modifiers = modifiers_of(300);
  return app;
}

App menu_screen(Language language) {
  App app = admin_on(Screen::Menu, language);
  app.menu_items = sample_menu(60);
  app.categories = {{1, "Bakery"}, {2, kLongestCategory}, {3, "ເຂົ້າໜຽວ"}};
  return app;
}

struct Form {
  const char* name;
  App (*make)(Language);
  bool dialog = true;  // drawn over its screen; else the screen itself
};

const Form kForms[] = {
    {"modifiers",
     [](Language l) {
       App app = register_with(l);
       app.modifiers_line = 0;
       app.modifiers_input = modifiers_of(300);
       return app;
     }},
    {"void",
     [](Language l) {
       App app = register_with(l);
       app.void_dialog_order_id = 41;
       app.void_reason_input = modifiers_of(300);
       app.void_error = kStoreError;
       return app;
     }},
    {"split",
     [](Language l) {
       App app = register_with(l);
       app.split_dialog = SplitDialog{.quantities = {1, 2, 0, 1, 0, 2},
                                      .discount_text = "1.00",
                                      .tip_text = "2.00",
                                      .method = PaymentMethod::BankTransfer,
                                      .error = "Cannot split more than the remaining quantity"};
       return app;
     }},
    {"refund",
     [](Language l) {
       App app = day_of_sales::report_screen(l);
       app.refund_dialog = day_of_sales::refund_too_large();
       app.refund_dialog->reason = modifiers_of(300);
       app.refund_dialog->error = kStoreError;
       return app;
     }},
    {"receipt_preview",
     [](Language l) {
       App app = day_of_sales::receipts_screen(l);
       Receipt receipt = day_of_sales::previewed_receipt();
       receipt.lines.front().item.name = kLongName;
       receipt.lines.front().modifiers = modifiers_of(300);
       app.receipt_preview = std::pair{int64_t{1247}, receipt};
       return app;
     }},
    {"menu_item_new",
     [](Language l) {
       App app = menu_screen(l);
       app.menu_item_form = MenuItemForm{.mode = FormModeNew{},
                                         .name = kLongName,
                                         .category = app.categories[1],
                                         .price_text = "100000.01",
                                         .error =
                                             "Price must be positive with no more than 2 "
                                             "decimals"};
       return app;
     }},
    {"menu_item_edit",
     [](Language l) {
       App app = menu_screen(l);
       app.menu_item_form = MenuItemForm{.mode = FormModeEdit{2},
                                         .name = kLongLaoName,
                                         .category = app.categories[2],
                                         .price_text = "3.75",
                                         .error = kStoreError,
                                         .status = MenuItemStatus::Inactive};
       return app;
     }},
    {"category",
     [](Language l) {
       App app = menu_screen(l);
       app.menu_item_form = MenuItemForm{.mode = FormModeNew{}};
       app.new_category_input = kLongestCategory + " and more";
       app.category_error = "Category name cannot exceed 50 characters";
       return app;
     }},
    {"user_new",
     [](Language l) {
       App app = users_screen(l);
       app.user_form_open = true;
       app.user_form = UserForm{.name = kLongName,
                                .username = modifiers_of(120),
                                .password = "secret",
                                .error = "Password must be at least 8 characters"};
       return app;
     }},
    {"user_edit",
     [](Language l) {
       App app = users_screen(l);
       app.user_form_open = true;
       app.user_form = UserForm{.editing_user_id = 5,
                                .name = kLongLaoName,
                                .username = app.users[4].username,
                                .error = kStoreError,
                                .role = UserRole::Admin};
       return app;
     }},
    {"table",
     [](Language l) {
       App app = tables_screen(l);
       app.table_form = TableForm{.mode = FormModeEdit{3},
                                  .number_text = "3",
                                  .seats_text = "300",
                                  .error = kStoreError,
                                  .reserved = true};
       return app;
     }},
    {"settings",
     [](Language l) {
       App app = settings_screen(l);
       app.printer_port_input = "0";
       app.settings_error = kStoreError;
       return app;
     },
     false},
    {"backup",
     [](Language l) {
       App app = settings_screen(l);
       app.restore_path_input = "/home/ann/Backups/quorvanta-backup-2026-12-16-235900.db";
       app.backup_status =
           "Restore rejected: The selected database has no administrator who can sign in: "
           "every administrator account is inactive";
       return app;
     },
     false},
};

void PrintTo(const Form& f, std::ostream* os) {
  *os << f.name;
}

// From the least window the program allows to a large screen's, short and tall.
std::vector<QSize> window_sizes() {
  std::vector<QSize> sizes;
  for (int w : {800, 900, 1024, 1366})
    for (int h : {480, 600, 768, 868}) sizes.emplace_back(w, h);
  return sizes;
}

void resize_and_settle(QWidget* main, QSize size) {
  main->resize(size);
  qt_driving::pump_until([&] { return main->size() == size; }, std::chrono::seconds(5));
  qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(30));
}

// Whole inside the window and inside every widget around it, each of which clips it.
bool shown_whole(const QWidget* w) {
  if (!w->isVisible()) return false;
  QRect r = in_window(w);
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) r &= in_window(p);
  return r == in_window(w);
}

// A notch of the wheel at `at` in the window, delivered as the window system does: to the
// widget under the pointer, spontaneous, so that a widget that leaves it passes it on.
void wheel_at(QWidget* main, QPoint at, int dy) {
  QWidget* under = main->childAt(at);
  if (!under) under = main;
  const QPointF local = under->mapFrom(main, at);
  QWheelEvent e(local, under->mapToGlobal(local), QPoint(), QPoint(0, dy), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  QCoreApplication::instance()->notify(under, &e);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

std::vector<int> scroll_positions(QWidget* main) {
  std::vector<int> out;
  for (QScrollArea* area : main->findChildren<QScrollArea*>())
    out.push_back(area->verticalScrollBar()->value());
  return out;
}

// Turns the wheel over the list that hides `w`, outermost first, towards it, until it shows
// whole; false when the wheel moves nothing any more.
bool wheel_into_view(QWidget* main, QWidget* w) {
  for (int notch = 0; notch < 400; ++notch) {
    if (shown_whole(w)) return true;
    // Outermost first: a list must be in view before the wheel can turn over it.
    const std::vector<QScrollArea*> around = scrollers_around(w);
    QScrollArea* hiding = nullptr;
    QRect wanted;
    for (std::size_t i = around.size(); i-- > 0 && !hiding;) {
      const QRect view = in_window(around[i]->viewport());
      wanted = i > 0 ? in_window(around[i - 1]->viewport()) : in_window(w);
      if (wanted.height() > view.height()) wanted = in_window(w);
      if (wanted.top() < view.top() || wanted.bottom() > view.bottom()) hiding = around[i];
    }
    if (!hiding) return false;  // cut off where no wheel can help
    const QRect view = seen(hiding->viewport());
    if (view.isEmpty()) return false;
    const int dy = wanted.top() < in_window(hiding->viewport()).top() ? 120 : -120;
    const std::vector<int> before = scroll_positions(main);
    wheel_at(main, view.center(), dy);
    if (scroll_positions(main) == before) return false;
  }
  return false;
}

// At `x` in the middle of the screen's height, the window shows the screen darkened by the
// backdrop: nothing over the backdrop paints there.
bool screen_shows_dimmed(QWidget* main, QWidget* screen, int x) {
  const QPoint at(x, in_window(screen).center().y());
  const QColor under = screen->grab().toImage().pixelColor(screen->mapFrom(main, at));
  const QColor shown = main->grab().toImage().pixelColor(at);
  constexpr double kLetThrough = 1 - 0.65;
  for (auto channel : {&QColor::red, &QColor::green, &QColor::blue})
    if (std::abs((shown.*channel)() - kLetThrough * (under.*channel)()) > 3) return false;
  return true;
}

ui::qt::Box* dialog_box(QWidget* layer) {
  for (auto* box : qt_driving::widgets_of<ui::qt::Box>(layer))
    if (box->isVisible() && box->style() == ui::ContainerStyle::RoundedBox) return box;
  return nullptr;
}

// The scroller of the front layer itself, around the whole dialog.
QScrollArea* dialog_scroller(ui::qt::Box* box) {
  const std::vector<QScrollArea*> around = scrollers_around(box);
  return around.empty() ? nullptr : around.back();
}

std::string at_size(const Form& f, Language language, QSize size) {
  return fmt::format("{} {} at {}x{}", f.name, language == Language::Lao ? "lo" : "en",
                     size.width(), size.height());
}

class EveryDialogFits : public ::testing::TestWithParam<Form> {};

}  // namespace

// Dragged from a large screen's size down to the least the program allows, in both languages
// and with the longest texts each takes, every control and text of every dialog and form can
// be seen, or scrolled to with the wheel, whole, inside the window and every list around it. A
// dialog that fits is centred both ways over the screen; one that does not scrolls, and the
// backdrop still covers the screen.
TEST_P(EveryDialogFits, EveryControlCanBeSeenOrWheeledToAtEverySize) {
  const Form& form = GetParam();
  const std::optional<std::string> out = pictures::folder();
  for (Language language : {Language::English, Language::Lao}) {
    Opened window(form.make(language), {1366, 868});
    ASSERT_TRUE(window.main) << form.name;
    window.main->setMinimumSize(kMainWindowMinWidth, kMainWindowMinHeight);
    for (QSize size : window_sizes()) {
      const std::string where = at_size(form, language, size);
      resize_and_settle(window.main, size);
      ASSERT_EQ(window.main->size(), size) << where;
      const std::vector<QWidget*> layers = screen_layers(window.main);
      ASSERT_EQ(layers.size(), form.dialog ? 3u : 1u) << where;
      QWidget* front = layers.back();
      const std::vector<QWidget*> shown = controls(front);
      ASSERT_FALSE(shown.empty()) << where;
      for (QWidget* w : shown)
        EXPECT_TRUE(wheel_into_view(window.main, w))
            << where << ": " << named(w) << " at " << in_window(w).x() << "," << in_window(w).y()
            << " " << w->width() << "×" << w->height() << " cannot be wheeled into view";
      if (out && size.width() <= 900 && size.height() <= 600)
        window.main->grab().save(QString::fromStdString(
            fmt::format("{}/dialog_fit_{}_{}_{}x{}.png", *out, form.name,
                        language == Language::Lao ? "lo" : "en", size.width(), size.height())));
      if (!form.dialog) continue;

      EXPECT_EQ(in_window(layers[1]), in_window(front)) << where;
      EXPECT_EQ(in_window(front).bottomRight(), window.main->rect().bottomRight())
          << where << ": the backdrop leaves part of the screen uncovered";
      ui::qt::Box* box = dialog_box(front);
      ASSERT_NE(box, nullptr) << where;
      EXPECT_TRUE(screen_shows_dimmed(window.main, layers.front(), in_window(box).left() / 2))
          << where << ": beside the dialog the screen does not show through the backdrop";
      QScrollArea* scroller = dialog_scroller(box);
      const QRect around = in_window(scroller ? scroller->viewport() : front);
      const QRect drawn = in_window(box);
      EXPECT_LE(std::abs((drawn.left() - around.left()) - (around.right() - drawn.right())), 1)
          << where << ": the dialog is not centred across";
      if (!scroller || scroller->verticalScrollBar()->maximum() == 0) {
        EXPECT_LE(std::abs((drawn.top() - around.top()) - (around.bottom() - drawn.bottom())), 1)
            << where << ": the dialog fits but is not centred";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DialogFit, EveryDialogFits, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& param) {
                           return std::string(param.param.name);
                         });
