#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>

#include "pictures.h"
#include "signed_in.h"
#include "ui/qt/widgets.h"
#include "window_layout.h"

using namespace window_layout;

namespace {

// A main window 1024 wide on a 1024 × 768 screen, under the title bar a window manager draws.
constexpr QSize kOn1024By768Screen{1024, 743};

// The register with two held orders on tables and three cart lines; with `picking`, the move
// picker of the second order shows under the strip.
App two_held_orders(Language language, bool picking) {
  App app = register_with_orders(language, 3, 2, 12);
  if (picking) app.move_source_order_id = 40;
  return app;
}

struct State {
  const char* name;
  Language language;
  bool picking;
};

const State kStates[] = {
    {"en", Language::English, false},
    {"en_picker", Language::English, true},
    {"lo", Language::Lao, false},
    {"lo_picker", Language::Lao, true},
};

// The main window at its least size and at the sizes of screens, halves of screens and short
// windows, with the sizes the window was dragged through on the way.
std::vector<QSize> swept_sizes() {
  std::vector<QSize> sizes;
  for (int w : {kMainWindowMinWidth, 840, 900, 960, 1024, 1280, 1366})
    for (int h : {kMainWindowMinHeight, 560, 620, 700, 743, 800, 868}) sizes.emplace_back(w, h);
  return sizes;
}

void resize_and_settle(QWidget* main, QSize size) {
  main->resize(size);
  qt_driving::pump_until([&] { return main->size() == size; }, std::chrono::seconds(5));
  qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(30));
  window_layout::pump_until_settled(main, std::chrono::seconds(10));
}

std::vector<QPushButton*> tiles(QWidget* main) {
  std::vector<QPushButton*> out;
  for (auto* grid : main->findChildren<ui::qt::LazyRows*>())
    for (auto* b : grid->findChildren<QPushButton*>())
      if (b->isVisible() && b->toolTip().size() > 0) out.push_back(b);
  return out;
}

ui::qt::LazyRows* menu_grid(QWidget* main) {
  std::vector<QPushButton*> shown = tiles(main);
  if (shown.empty()) return nullptr;
  for (QWidget* p = shown.front()->parentWidget(); p; p = p->parentWidget())
    if (auto* grid = qobject_cast<ui::qt::LazyRows*>(p)) return grid;
  return nullptr;
}

// The tiles of the grid's first row, as it shows with nothing scrolled.
std::vector<QPushButton*> first_row(QWidget* main) {
  std::vector<QPushButton*> shown = tiles(main), row;
  for (QPushButton* b : shown)
    if (b->mapTo(main, QPoint(0, 0)).y() == shown.front()->mapTo(main, QPoint(0, 0)).y())
      row.push_back(b);
  return row;
}

void scroll_everything_home(QWidget* main) {
  for (QScrollArea* area : main->findChildren<QScrollArea*>()) {
    area->verticalScrollBar()->setValue(0);
    area->horizontalScrollBar()->setValue(0);
  }
  qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(30));
}

std::string where(const State& s, QSize size) {
  return fmt::format("{} at {}x{}", s.name, size.width(), size.height());
}

}  // namespace

// Dragged through every size the program allows, with the strip and with the move picker, in
// both languages: every control of the bar and of the register can be seen or scrolled to, and
// the menu grid is high enough to show a whole tile.
TEST(RegisterFit, EveryControlCanBeBroughtIntoViewAtEverySizeTheWindowTakes) {
  for (const State& s : kStates) {
    Opened window(two_held_orders(s.language, s.picking), {1280, 800});
    ASSERT_TRUE(window.main) << s.name;
    window.main->setMinimumSize(kMainWindowMinWidth, kMainWindowMinHeight);
    for (QSize size : swept_sizes()) {
      const std::string at = where(s, size);
      resize_and_settle(window.main, size);
      ASSERT_EQ(window.main->size(), size) << at;
      QScrollArea* bar = navigation_bar(window.main);
      const std::vector<QWidget*> layers = screen_layers(window.main);
      ASSERT_TRUE(bar && !layers.empty()) << at;
      expect_every_control_reachable(bar, layers.back(), at);
      ui::qt::LazyRows* grid = menu_grid(window.main);
      ASSERT_NE(grid, nullptr) << at;
      ASSERT_FALSE(tiles(window.main).empty()) << at;
      EXPECT_GE(grid->viewport()->height(), tiles(window.main).front()->height())
          << at << ": the grid shows less than a tile";
      EXPECT_TRUE(reachable(grid)) << at << ": the grid cannot be brought into view";
    }
  }
}

// On a 1024 × 768 screen, and wider, the strip of two held orders and the move picker leave a
// whole row of tiles, name and price, in view without scrolling, in Lao as in English.
TEST(RegisterFit, AWholeRowOfTilesShowsWithTheStripAndThePickerOnA1024By768Screen) {
  const std::optional<std::string> out = pictures::folder();
  for (const State& s : kStates)
    for (QSize size : {kOn1024By768Screen, QSize(1024, 768), QSize(1366, 743)}) {
      const std::string at = where(s, size);
      Opened window(two_held_orders(s.language, s.picking), size);
      ASSERT_TRUE(window.main) << at;
      scroll_everything_home(window.main);
      const std::vector<QPushButton*> row = first_row(window.main);
      ASSERT_FALSE(row.empty()) << at;
      for (QPushButton* tile : row) {
        const std::string name = tile->toolTip().toStdString();
        EXPECT_TRUE(seen_whole(tile)) << at << ": the tile of " << name << " shows "
                                      << seen(tile).height() << " of " << tile->height() << " px";
        for (auto* l : tile->findChildren<QLabel*>()) {
          if (l->text().isEmpty()) continue;
          EXPECT_TRUE(seen_whole(l)) << at << ": " << l->text().toStdString() << " is cut";
        }
      }
      if (out)
        window.main->grab().save(QString::fromStdString(fmt::format(
            "{}/register_fit_{}_{}x{}.png", *out, s.name, size.width(), size.height())));
    }
}

// A name of sixty characters and more in the bar is cut short before " · admin", which stays in
// view.
TEST(RegisterFit, ALongNameInTheBarKeepsTheRole) {
  const std::string name = "Phoutthasone Keomanivong-Sisavath, Restaurant General Manager";
  ASSERT_GE(QString::fromStdString(name).size(), 60);
  for (Language language : {Language::English, Language::Lao})
    for (QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
      const std::string at = fmt::format("{} at {}x{}", language == Language::Lao ? "lo" : "en",
                                         size.width(), size.height());
      App app = two_held_orders(language, false);
      app.current_user->name = name;
      Opened window(app, size);
      ASSERT_TRUE(window.main) << at;
      QScrollArea* bar = navigation_bar(window.main);
      ASSERT_TRUE(bar) << at;
      ui::qt::Label* who = nullptr;
      for (auto* l : qt_driving::widgets_of<ui::qt::Label>(bar))
        if (l->isVisible() && l->toolTip() == QString::fromStdString(name + " · admin")) who = l;
      ASSERT_NE(who, nullptr) << at;
      const QStringList lines = who->shown_lines();
      ASSERT_EQ(lines.size(), 1) << at;
      EXPECT_TRUE(lines.front().endsWith("… · admin")) << at << ": " << lines.front().toStdString();
      EXPECT_LE(QFontMetrics(who->font()).horizontalAdvance(lines.front()), who->width()) << at;
      EXPECT_TRUE(seen_whole(who)) << at;
    }
}

// A category name far longer than the form is wide leaves the Name box room for a usual name.
TEST(RegisterFit, TheMenuFormsNameBoxKeepsItsWidthBesideALongCategory) {
  const std::string category =
      "Grilled and smoked specialities of the house, served with sticky rice and jeow";
  for (Language language : {Language::English, Language::Lao}) {
    App app = admin_on(Screen::Menu, language);
    app.menu_items = sample_menu(10);
    app.categories = {{1, "Bakery"}, {2, category}};
    app.menu_item_form = MenuItemForm{.mode = FormModeNew{},
                                      .name = "Chicken soup with lemongrass",
                                      .category = app.categories[1]};
    Opened window(app, {1024, 768});
    ASSERT_TRUE(window.main);
    QLineEdit* name =
        qt_driving::input(window.main, language == Language::Lao ? "ແກງໄກ່" : "Chicken soup");
    ASSERT_NE(name, nullptr);
    const int usual = name->fontMetrics().horizontalAdvance(name->text());
    EXPECT_GE(name->width(), usual + 30) << "the Name box is " << name->width() << " px";
    EXPECT_TRUE(seen_whole(name));
    for (QComboBox* pick : window.main->findChildren<QComboBox*>()) {
      if (pick->isVisible()) {
        EXPECT_TRUE(seen_whole(pick));
      }
    }
  }
}

namespace {

// A key as the window system delivers it: to the widget with the focus, else to the window.
void press(QWidget* main, int key, const QString& text = {}) {
  QWidget* target = main->focusWidget() ? main->focusWidget() : main;
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &up);
  qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(30));
}

}  // namespace

// After Command+F the search box takes "+"; Escape gives the keys back to the register, with the
// search text kept, and "+" adds one to the last line again.
TEST(RegisterFit, EscapeInTheSearchBoxGivesTheKeysBackToTheRegister) {
  App app = two_held_orders(Language::English, false);
  const auto last = app.cart.back().quantity;
  Opened window(app, {1280, 800});
  ASSERT_TRUE(window.main);
  window.main->activateWindow();
  QLineEdit* search = qt_driving::input(window.main, "Search menu…");
  ASSERT_NE(search, nullptr);
  search->setFocus();
  qt_driving::pump_until([&] { return window.main->focusWidget() == search; },
                         std::chrono::seconds(2));
  press(window.main, Qt::Key_Plus, "+");
  EXPECT_EQ(window.program.state().menu_search, "+");
  EXPECT_EQ(window.program.state().cart.back().quantity, last);

  press(window.main, Qt::Key_Escape);
  EXPECT_FALSE(search->hasFocus());
  press(window.main, Qt::Key_Plus, "+");
  EXPECT_EQ(window.program.state().menu_search, "+");
  EXPECT_EQ(window.program.state().cart.back().quantity, last + 1);
}
