#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "day_of_sales.h"
#include "pictures.h"
#include "screens/common/ui_text.h"
#include "signed_in.h"
#include "ui/qt/widgets.h"
#include "window_layout.h"

using namespace window_layout;

namespace {

// A state of the main window an administrator reaches, screen or dialog.
struct Case {
  const char* name;
  App (*make)(Language);
};

App report(Language language) {
  App app = day_of_sales::report_screen(language);
  app.export_status = "Export saved to /home/ann/exports/sales-1797379200.csv";
  return app;
}

App shifts(Language language) {
  App app = admin_on(Screen::Shifts, language);
  app.shift_data.open_shift = day_of_sales::shift(91, 0, std::nullopt);
  for (int i = 0; i < 12; ++i)
    app.shift_data.closed_shifts.push_back(day_of_sales::shift(90 - i, 10 + 24 * i, 56'500 + i));
  app.counted_cash_input = "563.50";
  app.shift_error = "Enter a valid counted cash amount";
  return app;
}

App menu(Language language) {
  App app = admin_on(Screen::Menu, language);
  app.menu_items = sample_menu(200);
  const std::string categories[] = {"Bakery", "Coffee", "Drinks", "Main dishes", "ເຂົ້າໜຽວ"};
  for (int i = 0; i < 5; ++i) app.categories.push_back({i + 1, categories[i]});
  return app;
}

App settings(Language language) {
  App app = settings_screen(language);
  app.printer_port_input = "0";
  app.settings_error = "Printer port must be between 1 and 65535";
  return app;
}

const Case kCases[] = {
    {"pos", crowded_register},
    {"pos_split",
     [](Language l) {
       App app = crowded_register(l);
       app.split_dialog = SplitDialog{.quantities = {1, 0, 2, 0, 0, 1}, .error = "Pick a line"};
       return app;
     }},
    {"pos_void",
     [](Language l) {
       App app = crowded_register(l);
       app.void_dialog_order_id = 41;
       return app;
     }},
    {"menu", menu},
    {"menu_form",
     [](Language l) {
       App app = menu(l);
       app.menu_item_form = MenuItemForm{.mode = FormModeEdit{2},
                                         .name = app.menu_items[1].name,
                                         .category = app.categories[1],
                                         .price_text = "3.75",
                                         .error = "Enter a valid price"};
       return app;
     }},
    {"users", users_screen},
    {"user_form",
     [](Language l) {
       App app = users_screen(l);
       app.user_form_open = true;
       app.user_form = UserForm{.editing_user_id = 5,
                                .name = app.users[4].name,
                                .username = app.users[4].username,
                                .error = "That username is already in use"};
       return app;
     }},
    {"report", report},
    {"refund",
     [](Language l) {
       App app = report(l);
       app.refund_dialog = day_of_sales::refund_too_large();
       return app;
     }},
    {"tables", tables_screen},
    {"table_form",
     [](Language l) {
       App app = tables_screen(l);
       app.table_form = TableForm{.mode = FormModeEdit{3},
                                  .number_text = "3",
                                  .seats_text = "300",
                                  .error = "Seats must be between 1 and 100"};
       return app;
     }},
    {"settings", settings},
    {"receipts", day_of_sales::receipts_screen},
    {"receipt_preview",
     [](Language l) {
       App app = day_of_sales::receipts_screen(l);
       app.receipt_preview = std::pair{int64_t{1247}, day_of_sales::previewed_receipt()};
       return app;
     }},
    {"shifts", shifts},
};

const QSize kSizes[] = {{1280, 800}, {1024, 768}};
const Language kLanguages[] = {Language::English, Language::Lao};

std::string tag(const Case& c, Language language, QSize size) {
  return fmt::format("{}_{}_{}x{}", c.name, language == Language::Lao ? "lo" : "en", size.width(),
                     size.height());
}

// The bar holds one row, and the screen starts right below it; every control and text of the bar
// and of the screen's top layer is in the window or reachable by a scroll bar that shows.
void check_window(QWidget* main, const std::string& where) {
  QScrollArea* bar = navigation_bar(main);
  ASSERT_TRUE(bar && bar->widget()) << where;
  const int scroll_bar =
      bar->horizontalScrollBar()->isVisible() ? bar->horizontalScrollBar()->height() : 0;
  EXPECT_LE(bar->height(), bar->widget()->sizeHint().height() + scroll_bar) << where;
  const int below_bar = in_window(bar).bottom() + 1;

  const std::vector<QWidget*> layers = screen_layers(main);
  ASSERT_FALSE(layers.empty()) << where;
  // The page at its top, where a line brought into view may have scrolled it from.
  std::vector<QScrollArea*> areas;
  if (auto* page = qobject_cast<QScrollArea*>(layers.front())) areas.push_back(page);
  for (QScrollArea* area : layers.front()->findChildren<QScrollArea*>()) areas.push_back(area);
  for (QScrollArea* area : areas) area->verticalScrollBar()->setValue(0);
  const std::optional<int> first = first_element_top(layers.front());
  ASSERT_TRUE(first) << where;
  EXPECT_GE(*first, below_bar) << where;
  EXPECT_LE(*first, below_bar + 40)
      << where << ": the screen starts " << *first - below_bar << " px below the bar";

  // A dialog lies whole in the window; what does not fit it scrolls inside.
  if (layers.size() > 1) {
    for (QWidget* w : layers.back()->findChildren<QWidget*>()) {
      if (!w->isVisible() || !scrollers_around(w).empty()) continue;
      EXPECT_TRUE(main->rect().contains(in_window(w)))
          << where << ": the dialog's " << w->metaObject()->className() << " at "
          << in_window(w).y() << "+" << w->height() << " leaves the window";
    }
  }

  expect_every_control_reachable(bar, layers.back(), where);
}

}  // namespace

// Every screen and dialog an administrator reaches, in the whole main window at the program's
// size and at 1024 × 768, in English and Lao. With QV_SCREENSHOT_DIR set, each window is saved.
TEST(MainWindowLayout, EveryScreenStartsBelowTheBarAndEveryControlCanBeReached) {
  const std::optional<std::string> out = pictures::folder();
  for (const Case& c : kCases)
    for (Language language : kLanguages)
      for (QSize size : kSizes) {
        const std::string where = tag(c, language, size);
        Opened window(c.make(language), size);
        ASSERT_TRUE(window.main) << where;
        ASSERT_EQ(window.main->size(), size) << where;
        check_window(window.main, where);
        if (out) window.main->grab().save(QString::fromStdString(*out + "/" + where + ".png"));
      }
}

// The register at both sizes, with four orders in the strip and six cart lines with modifiers:
// the order's title, three cart lines (two and most of the third in Lao at 1024 x 768), the
// discount and tip, the payment method, the totals and every order button show whole without
// scrolling, and the cart lines scroll in their own list.
TEST(MainWindowLayout, TheRegistersOrderColumnShowsWholeWithoutScrolling) {
  for (Language language : kLanguages)
    for (QSize size : kSizes) {
      const std::string where = tag(kCases[0], language, size);
      const App app = crowded_register(language);
      Opened window(app, size);
      ASSERT_TRUE(window.main) << where;
      QWidget* main = window.main;
      auto words = [&](std::string_view english, std::string_view lao) {
        return std::string(ui_text(language, Bilingual{english, lao}));
      };

      std::vector<std::pair<std::string, QWidget*>> wanted;
      const std::string title =
          fmt::format("#41 · {} 5 {} · {}", words("Table", "ໂຕະ"), ui_text(language, UiText::Order),
                      ui_text(language, UiText::StatusOpen));
      wanted.emplace_back(title, qt_driving::label(main, title));
      for (const std::string& placeholder : {words("Discount", "ສ່ວນຫຼຸດ"), words("Tip", "ຄ່າບໍລິການ")})
        wanted.emplace_back(placeholder, qt_driving::input(main, placeholder));
      QComboBox* payment = main->findChild<QComboBox*>();
      wanted.emplace_back("payment method", payment);
      const std::string total(ui_text(language, UiText::Total));
      wanted.emplace_back(total, qt_driving::label(main, total));
      for (UiText b : {UiText::PayAndCloseOrder, UiText::HoldOrder, UiText::SendToKitchen,
                       UiText::SplitBill}) {
        const std::string text(ui_text(language, b));
        wanted.emplace_back(text, qt_driving::button(main, text));
      }
      const std::string void_order = words("Void order", "ຍົກເລີກອໍເດີ");
      wanted.emplace_back(void_order, qt_driving::button(main, void_order));

      QLabel* first_line = qt_driving::label(main, "Cart dish 1");
      ASSERT_NE(first_line, nullptr) << where;
      std::vector<QScrollArea*> around = scrollers_around(first_line);
      ASSERT_FALSE(around.empty()) << where;
      QScrollArea* cart = around.front();
      // A line's modifiers take a line of their own under its buttons: in Lao's taller font at
      // 1024 x 768 the first two lines show whole and the third begins in view.
      const bool tallest = language == Language::Lao && size.height() == 768;
      QWidget* begun = nullptr;
      for (int i = 1; i <= 3; ++i) {
        QWidget* line = qt_driving::label(main, "Cart dish " + std::to_string(i));
        while (line && line->parentWidget() != cart->widget()) line = line->parentWidget();
        if (tallest && i == 3)
          begun = line;
        else
          wanted.emplace_back("cart line " + std::to_string(i), line);
      }
      if (tallest) {
        ASSERT_NE(begun, nullptr) << where;
        EXPECT_GT(seen(begun).height(), begun->height() / 2) << where << ": cart line 3";
      }

      for (const auto& [name, w] : wanted) {
        ASSERT_NE(w, nullptr) << where << ": " << name;
        EXPECT_TRUE(seen_whole(w)) << where << ": " << name << " at " << in_window(w).y() << "+"
                                   << w->height() << " shows only " << seen(w).height();
        if (name.starts_with("cart line")) continue;
        EXPECT_FALSE(cart->isAncestorOf(w)) << where << ": " << name << " scrolls with the cart";
      }
      EXPECT_GT(cart->verticalScrollBar()->maximum(), 0) << where << ": six lines fit the cart";
      EXPECT_TRUE(cart->verticalScrollBar()->isVisible()) << where;
    }
}

// Long texts wrap or break within their columns: a dish named by one long word, its "Added {}"
// in the status line and a tip of seventeen digits leave the order column where it was, whole
// in the window.
TEST(MainWindowLayout, LongTextsWidenNoColumnOfTheRegister) {
  for (QSize size : kSizes) {
    const std::string where = fmt::format("{}x{}", size.width(), size.height());
    App app = crowded_register();
    QRect pay;
    {
      Opened plain(app, size);
      QPushButton* b = qt_driving::button(plain.main, "Pay & close order");
      ASSERT_NE(b, nullptr) << where;
      pay = in_window(b);
    }
    const std::string name = "Grilled" + std::string(80, 'o') + "chicken";
    app.cart[0].item.name = name;
    app.status = "Added " + name;
    app.tip_input = "12345678901234567";
    Opened long_texts(app, size);
    QPushButton* b = qt_driving::button(long_texts.main, "Pay & close order");
    ASSERT_NE(b, nullptr) << where;
    EXPECT_EQ(in_window(b), pay) << where;
    EXPECT_TRUE(seen_whole(b)) << where;
    ASSERT_NE(qt_driving::label(long_texts.main, "Added " + name), nullptr) << where;
    EXPECT_TRUE(seen_whole(qt_driving::label(long_texts.main, "Added " + name))) << where;
  }
}

// In the split dialog a long dish name wraps in its own room: "of {}" keeps one line and the
// "−" and "+" of every line stand in one column.
TEST(MainWindowLayout, TheSplitDialogsLinesLineUpWithALongName) {
  for (Language language : kLanguages) {
    App app = crowded_register(language);
    app.cart[1].item.name = "Sticky rice with mango and coconut cream, large, extra mango";
    app.split_dialog = SplitDialog{.quantities = {1, 0, 2, 0, 0, 0}};
    Opened window(app, {1280, 800});
    ASSERT_TRUE(window.main);
    const std::vector<QWidget*> layers = screen_layers(window.main);
    ASSERT_GT(layers.size(), 1u);
    std::vector<int> minus, plus, counts, count_heights;
    for (QPushButton* b : layers.back()->findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      if (b->text() == "−") minus.push_back(in_window(b).x());
      if (b->text() == "+") plus.push_back(in_window(b).x());
    }
    const QString of =
        QString::fromStdString(fmt::format("{} 2", ui_text(language, Bilingual{"of", "ຈາກ"})));
    for (QLabel* l : layers.back()->findChildren<QLabel*>())
      if (l->isVisible() && l->text() == of) {
        counts.push_back(in_window(l).x());
        count_heights.push_back(l->height());
      }
    ASSERT_GE(minus.size(), 3u);
    ASSERT_EQ(minus.size(), plus.size());
    ASSERT_EQ(counts.size(), minus.size());
    for (size_t i = 1; i < minus.size(); ++i) {
      EXPECT_EQ(minus[i], minus[0]);
      EXPECT_EQ(plus[i], plus[0]);
      EXPECT_EQ(counts[i], counts[0]);
      EXPECT_EQ(count_heights[i], count_heights[0]);
    }
  }
}

// A name of forty characters gives way to the buttons: at the program's width an administrator's
// bar shows every button whole on every screen with nothing to scroll, and the name and role
// line, its name cut short where it must be and its role kept, carries the whole of it as its
// tooltip.
TEST(MainWindowLayout, TheBarLiesWholeAt1280ForAFortyCharacterName) {
  const std::string name = "Phouthasinh Vongphachanh Keomanivongsack";
  ASSERT_EQ(QString::fromStdString(name).size(), 40);
  const QString line = QString::fromStdString(name + " · admin");
  for (const Case& c : kCases)
    for (Language language : kLanguages) {
      const std::string where = tag(c, language, {1280, 800});
      App app = c.make(language);
      app.current_user->name = name;
      Opened window(app, {1280, 800});
      ASSERT_TRUE(window.main) << where;
      QScrollArea* bar = navigation_bar(window.main);
      ASSERT_TRUE(bar) << where;
      EXPECT_EQ(bar->horizontalScrollBar()->maximum(), 0) << where << ": the bar scrolls";
      for (QWidget* w : controls(bar))
        EXPECT_TRUE(seen_whole(w)) << where << ": " << named(w) << " at " << in_window(w).x() << "+"
                                   << w->width() << " is cut";
      QLabel* who = nullptr;
      for (QLabel* l : bar->findChildren<QLabel*>())
        if (l->isVisible() && l->toolTip() == line) who = l;
      ASSERT_NE(who, nullptr) << where << ": no tooltip carries the whole name";
      auto* drawn = dynamic_cast<ui::qt::Label*>(who);
      ASSERT_NE(drawn, nullptr) << where;
      const QStringList lines = drawn->shown_lines();
      ASSERT_EQ(lines.size(), 1) << where;
      EXPECT_TRUE(lines.front() == line || lines.front().endsWith(QString::fromUtf8("… · admin")))
          << where;
      EXPECT_LE(QFontMetrics(who->font()).horizontalAdvance(lines.front()), who->width()) << where;
    }
}

namespace {

App start_card_app(AuthMode mode, Language language, std::optional<FormFailure> error) {
  App app = admin_on(Screen::Pos, language);
  app.current_user.reset();
  app.auth_mode = mode;
  app.auth_error = std::move(error);
  return app;
}

}  // namespace

// On a first start the owner sees the whole card, its language row and button too, at the
// program's size in either language without scrolling; so too with its longest error, and the
// sign-in and loading cards. At 1024 × 768 the card scrolls, and every field, the button and the
// language row can be brought into view. With QV_SCREENSHOT_DIR set, each window is saved.
TEST(MainWindowLayout, TheStartCardShowsWholeAt1280AndScrollsToEveryFieldAt1024) {
  struct Card {
    const char* name;
    AuthMode mode;
    std::optional<FormFailure> error;
    std::string_view button_en, button_lo;
  };
  const Card cards[] = {
      {"setup", AuthMode::Setup, std::nullopt, "Create restaurant", "ສ້າງຮ້ານອາຫານ"},
      {"setup_error", AuthMode::Setup, FormError::RestaurantPhoneTooLong, "Create restaurant",
       "ສ້າງຮ້ານອາຫານ"},
      {"sign_in", AuthMode::SignIn, FormError::IncorrectCredentials, "Sign in", "ເຂົ້າລະບົບ"},
      {"loading", AuthMode::Loading, FormFailure("Database error: unable to open database file"),
       "", ""},
  };
  const std::optional<std::string> out = pictures::folder();
  for (const Card& card : cards)
    for (Language language : kLanguages)
      for (QSize size : kSizes) {
        const std::string where =
            fmt::format("{}_{}_{}x{}", card.name, language == Language::Lao ? "lo" : "en",
                        size.width(), size.height());
        Opened window(start_card_app(card.mode, language, card.error), size);
        ASSERT_TRUE(window.main) << where;
        QWidget* main = window.main;
        const std::string submit(ui_text(language, Bilingual{card.button_en, card.button_lo}));
        if (!submit.empty()) {
          EXPECT_NE(qt_driving::button(main, submit), nullptr) << where;
        }
        const std::string lao = language == Language::Lao ? "✓ ລາວ" : "ລາວ";
        EXPECT_NE(qt_driving::button(main, lao), nullptr) << where;
        const bool whole = size == QSize(1280, 800);
        for (QWidget* w : controls(main))
          EXPECT_TRUE(whole ? seen_whole(w) : reachable(w))
              << where << ": " << named(w) << " at " << in_window(w).y() << "+" << w->height()
              << (whole ? " is not seen whole" : " cannot be brought into view");
        if (out) main->grab().save(QString::fromStdString(*out + "/card_" + where + ".png"));
      }
}
