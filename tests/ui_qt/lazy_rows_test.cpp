// A lazy column makes widgets only for the rows in view: scrolling brings the others in, a
// redraw keeps rows by id, rows of any height stack without overlapping, the view moves only
// as the user scrolls it, and focus and Tab follow the rows shown. A lazy grid does the same
// with rows of tiles, which keep the grid's width limit and ratio and reflow with the width.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "events.h"
#include "one_window.h"
#include "ui/qt/lazy_rows.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Pick {
  int id;
};
struct SetRows {
  std::vector<int> ids;
};
struct SetLongEvery {
  int every;
};
using Msg = std::variant<Pick, SetRows, SetLongEvery>;

struct State {
  bool keyed = true;
  std::vector<int> rows;
  // Rows whose id divides by this carry a text long enough to wrap; 0 for none.
  int long_every = 0;
  bool notes = false;  // an input in every row, for the focus chain
  bool plain = false;  // the rows in an ordinary scrolling column, every row made
  bool grid = false;   // tiles in a lazy grid instead of rows
  std::vector<int> picked;
};

std::vector<int> ids_up_to(int n) {
  std::vector<int> out(std::size_t(n), 0);
  for (int i = 0; i < n; ++i) out[std::size_t(i)] = i + 1;
  return out;
}

ui::Task<Msg> update(State& s, Msg m) {
  if (auto* p = std::get_if<Pick>(&m)) s.picked.push_back(p->id);
  if (auto* r = std::get_if<SetRows>(&m)) s.rows = r->ids;
  if (auto* l = std::get_if<SetLongEvery>(&m)) s.long_every = l->every;
  return ui::Task<Msg>::none();
}

std::string long_text() {
  std::string out;
  for (int i = 0; i < 60; ++i) out += "word ";
  return out;
}

// Built as the register's tiles are: a filling button around a name over a price.
ui::Element<Msg> tile(int id) {
  const std::string n = std::to_string(id);
  return ui::button<Msg>(
             ui::column<Msg>({ui::text("Item " + n), ui::vertical_space<Msg>(), ui::text("$" + n)})
                 .padding(0, 12)
                 .height(ui::Fill))
      .padding(5, 10)
      .width(ui::Fill)
      .height(ui::Fill)
      .on_press(Pick{id});
}

ui::Element<Msg> tiles_view(const State& s) {
  std::vector<ui::Element<Msg>> tiles;
  for (int id : s.rows) {
    tiles.push_back(tile(id));
    if (s.keyed) tiles.back().id("tile-" + std::to_string(id));
  }
  return ui::lazy_grid<Msg>(std::move(tiles)).max_cell_width(200).spacing(10).aspect_ratio(5, 3);
}

ui::Element<Msg> view(const State& s, ui::WindowId) {
  if (s.grid)
    return ui::column<Msg>({ui::text("Tiles"), tiles_view(s).id("list")}).spacing(10).padding(10);
  std::vector<ui::Element<Msg>> rows;
  for (int id : s.rows) {
    const std::string n = std::to_string(id);
    auto name = ui::column<Msg>({ui::text("Item " + n)}).width(ui::Fill);
    if (s.long_every && id % s.long_every == 0) name.push(ui::text(long_text()));
    auto row =
        ui::row<Msg>({std::move(name), ui::button<Msg>("Pick").id("pick-" + n).on_press(Pick{id})})
            .spacing(8)
            .padding(6);
    if (s.notes) row.push(ui::text_input<Msg>("Note", "").id("note-" + n));
    if (s.keyed) row.id("row-" + n);
    rows.push_back(std::move(row));
  }
  auto list = s.plain ? ui::scrollable<Msg>(ui::column<Msg>(std::move(rows)).spacing(4))
                      : ui::lazy_column<Msg>(std::move(rows)).spacing(4);
  return ui::column<Msg>({ui::text("Rows"), std::move(list).id("list")}).spacing(10).padding(10);
}

std::string item_of(QWidget* row) {
  return row->findChild<QLabel*>()->text().toStdString();
}

class Screen : public OneWindow<State, Msg> {
 public:
  explicit Screen(State initial) : OneWindow(std::move(initial), update, view) {}
  void rows(std::vector<int> ids) { send(SetRows{std::move(ids)}); }
  void long_every(int every) { send(SetLongEvery{every}); }
  ui::qt::LazyRows* list() {
    return dynamic_cast<ui::qt::LazyRows*>(runtime().widget_by_id("list"));
  }
  QScrollArea* area() { return dynamic_cast<QScrollArea*>(runtime().widget_by_id("list")); }
  QScrollBar* bar() { return list()->verticalScrollBar(); }
  void scroll_to(int value) {
    bar()->setValue(value);
    settle();
  }
  QLabel* label(const QString& text) { return shown_label(window(), text); }
  // The item labels that have widgets now, in the list's order.
  std::vector<std::string> items_made() {
    std::vector<std::string> out;
    for (const ui::qt::Mounted* m : list()->realised()) {
      EXPECT_TRUE(m->widget->isVisible());
      out.push_back(item_of(m->widget));
    }
    return out;
  }
  QWidget* made(const std::string& item) {
    for (const ui::qt::Mounted* m : list()->realised())
      if (item_of(m->widget) == item) return m->widget;
    return nullptr;
  }
  int columns() { return ui::grid_columns(float(list()->viewport()->width()), 200, 10); }
  // Where the rows or tiles shown sit in the list's viewport, in the list's order.
  std::vector<QRect> row_frames() {
    std::vector<QRect> out;
    for (const ui::qt::Mounted* m : list()->realised())
      out.emplace_back(m->widget->mapTo(list()->viewport(), QPoint(0, 0)), m->widget->size());
    return out;
  }
  // The note inputs of the rows shown, top to bottom.
  std::vector<QWidget*> notes() {
    std::vector<QWidget*> out;
    for (const ui::qt::Mounted* m : list()->realised())
      out.push_back(m->widget->findChildren<QLineEdit*>().front());
    return out;
  }
  // The first row in view, maybe in part: its label and where its top sits.
  std::pair<std::string, int> top_row() {
    std::vector<QRect> frames = row_frames();
    auto rows = list()->realised();
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (frames[i].bottom() >= 0) return {item_of(rows[i]->widget), frames[i].top()};
    return {"", 0};
  }
  void resize(int width, int height) {
    window()->resize(width, height);
    settle();
  }
};

// The rows shown sit one under the other at the list's spacing, each as tall as it needs.
void expect_stacked(Screen& screen) {
  std::vector<QRect> frames = screen.row_frames();
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(frames[i].top(), frames[i - 1].bottom() + 1 + 4) << "row " << i;
  for (const ui::qt::Mounted* m : screen.list()->realised()) {
    QWidget* row = m->widget;
    EXPECT_EQ(row->height(), row->heightForWidth(row->width()))
        << row->findChild<QLabel*>()->text().toStdString();
  }
}

State rows_of(int n, bool keyed, int long_every = 0) {
  State s;
  s.rows = ids_up_to(n);
  s.keyed = keyed;
  s.long_every = long_every;
  return s;
}

State tiles_of(int n, bool keyed) {
  State s = rows_of(n, keyed);
  s.grid = true;
  return s;
}

// Whole rows of tiles at most 200 wide in the ratio 5:3, 10 apart both ways.
void expect_grid(Screen& screen) {
  const std::vector<QRect> frames = screen.row_frames();
  const std::size_t columns = std::size_t(screen.columns());
  ASSERT_FALSE(frames.empty());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    const QRect f = frames[k];
    EXPECT_LE(f.width(), 200);
    EXPECT_NEAR(f.height(), f.width() * 3 / 5, 1);
    if (k == 0) continue;
    const QRect before = frames[k - 1];
    if (k % columns) {
      EXPECT_EQ(f.top(), before.top());
      EXPECT_NEAR(f.left() - before.right() - 1, 10, 1);
    } else {
      EXPECT_EQ(f.top(), before.bottom() + 1 + 10);
      EXPECT_EQ(f.left(), frames[0].left());
    }
  }
  EXPECT_LE(frames[columns - 1].right(), screen.list()->viewport()->width());
}

TEST(LazyRows, MakesWidgetsForTheRowsInViewAndTheOthersAsTheyScrollIn) {
  for (bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "rows with ids" : "rows by position");
    Screen screen(rows_of(1000, keyed));
    ASSERT_NE(screen.list(), nullptr);
    std::vector<std::string> first = screen.items_made();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "Item 1");
    // A 480 px window holds a few dozen rows at most, never the thousand.
    EXPECT_LT(first.size(), 60u);
    const int shown = static_cast<int>(first.size());
    EXPECT_EQ(first.back(), "Item " + std::to_string(shown));

    screen.scroll_to(screen.bar()->maximum());
    std::vector<std::string> last = screen.items_made();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "Item 1000");
    EXPECT_EQ(screen.label("Item 1"), nullptr);
    // The last row is whole inside the viewport at the end of the scroll.
    const QRect end = screen.row_frames().back();
    EXPECT_LE(end.bottom(), screen.list()->viewport()->height());

    auto* pick = dynamic_cast<QPushButton*>(
        screen.list()->realised().back()->widget->findChildren<QPushButton*>().front());
    ASSERT_NE(pick, nullptr);
    click(pick);
    EXPECT_EQ(screen.state().picked, std::vector<int>{1000});

    screen.scroll_to(0);
    EXPECT_EQ(screen.items_made(), first);
  }
}

TEST(LazyRows, NarrowingKeepsTheRowsLeftByIdAndTheScrollRangeFollowsTheRows) {
  for (bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "tiles in a grid" : "rows in a column");
    Screen screen(grid ? tiles_of(1000, true) : rows_of(1000, true));
    QPointer<QWidget> second = screen.made("Item 2");
    ASSERT_NE(second, nullptr);
    ASSERT_GT(screen.bar()->maximum(), 0);

    screen.rows({2, 4, 9});
    EXPECT_EQ(screen.items_made(), (std::vector<std::string>{"Item 2", "Item 4", "Item 9"}));
    EXPECT_EQ(screen.made("Item 2"), second.data());  // kept, not made again
    EXPECT_EQ(screen.bar()->maximum(), 0);            // three fit: nothing to scroll
    if (grid) expect_grid(screen);

    screen.rows(ids_up_to(1000));
    EXPECT_GT(screen.bar()->maximum(), 0);
    ASSERT_FALSE(screen.items_made().empty());
    EXPECT_EQ(screen.items_made().front(), "Item 1");
    EXPECT_EQ(screen.made("Item 2"), second.data());

    // From the end of the long list, narrowing pulls the view back to the end of the short one
    // instead of leaving it blank.
    screen.scroll_to(screen.bar()->maximum());
    screen.rows(ids_up_to(30));
    ASSERT_FALSE(screen.items_made().empty());
    EXPECT_EQ(screen.items_made().back(), "Item 30");
    EXPECT_EQ(screen.bar()->value(), screen.bar()->maximum());
    if (grid) expect_grid(screen);
  }
}

TEST(LazyRows, RowsOfDifferentHeightsStackWithoutOverlapping) {
  for (int scroll : {0, 1, 2}) {
    SCOPED_TRACE(scroll);
    Screen screen(rows_of(300, true, 3));
    screen.scroll_to(screen.bar()->maximum() * scroll / 2);
    std::vector<QRect> frames = screen.row_frames();
    ASSERT_GE(frames.size(), 2u);
    bool taller = false;
    for (std::size_t i = 1; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].top(), frames[i - 1].bottom() + 1 + 4) << "row " << i;
      taller = taller || frames[i].height() != frames[0].height();
    }
    EXPECT_TRUE(taller);  // the wrapped rows are measured, not given the others' height
    for (const ui::qt::Mounted* m : screen.list()->realised()) {
      QWidget* row = m->widget;
      EXPECT_GE(row->height(), row->heightForWidth(row->width()));
    }
  }
}

// A row shown again by a spare, or redrawn with a longer or shorter text, is measured for
// what it shows now, not for what its widgets showed before.
TEST(LazyRows, ARowTakesTheHeightOfWhatItShowsNow) {
  for (bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "rows with ids" : "rows by position");
    Screen scrolled(rows_of(300, keyed, 3));
    for (int value = 0; value < 3000; value += 170) {
      SCOPED_TRACE(value);
      scrolled.scroll_to(value);
      expect_stacked(scrolled);
    }
    Screen redrawn(rows_of(300, keyed));
    for (int every : {2, 0, 3}) {
      SCOPED_TRACE(every);
      redrawn.long_every(every);
      expect_stacked(redrawn);
    }
  }
}

// The view moves by what the user scrolls: the rows above it are guessed, and guesses that
// change as rows get measured or the window gets wider move the view with them.
TEST(LazyRows, TheRowsInViewMoveOnlyByWhatTheUserScrolls) {
  Screen screen(rows_of(1000, true, 3));
  screen.scroll_to(screen.bar()->maximum() / 2);
  for (int step = 0; step < 12; ++step) {
    SCOPED_TRACE(step);
    auto [name, y] = screen.top_row();
    screen.scroll_to(screen.bar()->value() + 5);
    EXPECT_EQ(screen.top_row(), std::make_pair(name, y - 5));
  }
  for (int width : {900, 500, 640}) {
    SCOPED_TRACE(width);
    const std::string name = screen.top_row().first;
    screen.resize(width, 480);
    // Rows change height with the width: the one at the top stays in view, near the top.
    std::vector<std::string> first_two = screen.items_made();
    first_two.resize(2);
    EXPECT_NE(std::ranges::find(first_two, name), first_two.end()) << name;
  }
}

// A row that scrolls out with the focus leaves the view where the user scrolled it, and no
// hidden widget keeps the keyboard.
TEST(LazyRows, AFocusedRowScrollingOutKeepsTheScrollAndNoHiddenWidgetHasTheFocus) {
  State s = rows_of(1000, true);
  s.notes = true;
  Screen screen(std::move(s));
  for (int value : {3000, 3100, 9000}) {
    SCOPED_TRACE(value);
    screen.notes().front()->setFocus();
    ASSERT_TRUE(screen.notes().front()->hasFocus());
    screen.scroll_to(value);
    EXPECT_EQ(screen.bar()->value(), value);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(!focused || focused->isVisible());
  }
}

// Tab goes down the rows in the order shown, also through rows made or reused by scrolling.
TEST(LazyRows, TabGoesDownTheRowsMadeOrReusedWhileScrolling) {
  State s = rows_of(1000, true);
  s.notes = true;
  Screen screen(std::move(s));
  for (int value : {3000, 2900, 2700, 2750}) screen.scroll_to(value);
  auto item_of = [](QWidget* note) {
    return note ? note->parentWidget()->findChild<QLabel*>()->text().toStdString() : "none";
  };
  std::vector<std::string> shown, reached;
  for (QWidget* note : screen.notes()) shown.push_back(item_of(note));
  ASSERT_GE(shown.size(), 3u);
  screen.notes().front()->setFocus();
  reached.push_back(item_of(QApplication::focusWidget()));
  for (std::size_t i = 1; i < shown.size(); ++i) {
    screen.runtime().run(ui::focus_next<Msg>().operations());
    reached.push_back(item_of(QApplication::focusWidget()));
  }
  EXPECT_EQ(reached, shown);
}

// Rows of mixed heights scrolled to the end and cut to fewer: the new end is in view, whole,
// and the view is not left blank below it.
TEST(LazyRows, ShrinkingAListScrolledToItsEndShowsItsNewEnd) {
  for (int keep : {40, 7, 3, 0}) {
    SCOPED_TRACE(keep);
    Screen screen(rows_of(1000, true, 3));
    screen.scroll_to(screen.bar()->maximum());
    screen.rows(ids_up_to(keep));
    std::vector<std::string> made = screen.items_made();
    ASSERT_EQ(made.empty(), keep == 0);
    if (keep == 0) continue;
    EXPECT_EQ(made.back(), "Item " + std::to_string(keep));
    const int bottom = screen.row_frames().back().bottom();
    const int view = screen.list()->viewport()->height();
    if (screen.bar()->maximum() > 0)
      EXPECT_EQ(bottom, view - 1);
    else
      EXPECT_LT(bottom, view);
    expect_stacked(screen);
  }
}

// Wrapping rows narrowed from 600 to 200 px grow taller; scrolled to the end, from the top or
// from the end at the old width, the last row shows whole at the bottom and none overlaps
// another.
TEST(LazyRows, NarrowedWrappingRowsScrolledToTheEndShowTheLastRowWhole) {
  for (bool from_the_end : {false, true}) {
    SCOPED_TRACE(from_the_end ? "from the end" : "from the top");
    Screen screen(rows_of(300, true, 3));
    screen.resize(600, 480);
    if (from_the_end) screen.scroll_to(screen.bar()->maximum());
    screen.resize(200, 480);
    ASSERT_EQ(screen.list()->width(), 200 - 2 * 10);
    screen.scroll_to(screen.bar()->maximum());
    const std::vector<std::string> made = screen.items_made();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), "Item 300");
    EXPECT_EQ(screen.row_frames().back().bottom(), screen.list()->viewport()->height() - 1);
    expect_stacked(screen);
  }
}

// The wheel scrolls cells under a mouse that stays still, and cells that scroll out are reused
// elsewhere: the one under the mouse is drawn hovered, no other.
TEST(LazyRows, OnlyTheCellUnderAStillMouseIsHoveredAfterScrolling) {
  for (bool grid : {true, false}) {
    SCOPED_TRACE(grid ? "tiles in a grid" : "rows in a column");
    Screen screen(grid ? tiles_of(1000, true) : rows_of(1000, true));
    QWidget* viewport = screen.list()->viewport();
    const QPoint mouse = viewport->mapToGlobal(viewport->rect().center());
    QCursor::setPos(mouse);
    settle();
    for (int by : {0, 30, 70, 130, 250, 3000, 40, 110, -2000}) {
      SCOPED_TRACE(by);
      screen.scroll_to(screen.bar()->value() + by);
      std::vector<std::string> hovered, under;
      for (const ui::qt::Mounted* m : screen.list()->realised()) {
        QWidget* cell = m->widget;
        if (cell->underMouse()) hovered.push_back(item_of(cell));
        if (cell->rect().contains(cell->mapFromGlobal(mouse))) under.push_back(item_of(cell));
      }
      ASSERT_EQ(under.size(), 1u);
      EXPECT_EQ(hovered, under);
    }
  }
  QCursor::setPos(-1000, -1000);  // out of the windows of the tests that follow
}

// Tab moves on past the rows in view and brings each input it focuses into view, in a lazy list
// as in an ordinary scrolling column.
TEST(ScrollingFocus, TabBringsEachInputItFocusesIntoView) {
  for (bool lazy : {true, false}) {
    SCOPED_TRACE(lazy ? "lazy column" : "ordinary scrolling column");
    State s = rows_of(lazy ? 1000 : 60, true);
    s.notes = true;
    s.plain = !lazy;
    Screen screen(std::move(s));
    QWidget* first = screen.widget("note-1");
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QWidget* viewport = screen.area()->viewport();
    for (int k = 2; k <= 40; ++k) {
      screen.runtime().run(ui::focus_next<Msg>().operations());
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr) << k;
      ASSERT_EQ(focused, screen.widget("note-" + std::to_string(k))) << k;
      const QRect at(focused->mapTo(viewport, QPoint(0, 0)), focused->size());
      EXPECT_TRUE(viewport->rect().contains(at))
          << k << ": " << at.y() << " in " << viewport->height();
    }
  }
}

TEST(LazyGrid, MakesWidgetsForTheRowsInViewAndTheLastTileShowsWholeAtTheEnd) {
  for (bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "tiles with ids" : "tiles by position");
    Screen screen(tiles_of(1000, keyed));
    ASSERT_NE(screen.list(), nullptr);
    const std::vector<std::string> first = screen.items_made();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "Item 1");
    // A 480 px window holds a few rows of three, never the thousand tiles.
    EXPECT_EQ(screen.columns(), 3);
    EXPECT_LT(first.size(), 40u);
    expect_grid(screen);

    screen.scroll_to(screen.bar()->maximum());
    ASSERT_FALSE(screen.items_made().empty());
    EXPECT_EQ(screen.items_made().back(), "Item 1000");
    EXPECT_EQ(screen.made("Item 1"), nullptr);
    expect_grid(screen);
    const QRect end = screen.row_frames().back();
    EXPECT_TRUE(screen.list()->viewport()->rect().contains(end)) << end.y();

    const int at_end = screen.bar()->value();
    click(screen.made("Item 1000"));
    EXPECT_EQ(screen.state().picked, std::vector<int>{1000});
    EXPECT_EQ(screen.bar()->value(), at_end);  // the redraw after the press keeps the view

    screen.scroll_to(0);
    EXPECT_EQ(screen.items_made(), first);
  }
}

// Cells take the same width whether the list scrolls or not: were they wider without the scroll
// bar, tiles would grow taller as it went, and could need it again.
TEST(LazyRows, CellsKeepTheirWidthWhenTheScrollBarComesOrGoes) {
  for (bool grid : {true, false}) {
    SCOPED_TRACE(grid ? "tiles in a grid" : "rows in a column");
    Screen screen(grid ? tiles_of(3, true) : rows_of(3, true));
    ASSERT_FALSE(screen.bar()->isVisible());
    const std::vector<QRect> fitting = screen.row_frames();
    screen.rows(ids_up_to(1000));
    ASSERT_TRUE(screen.bar()->isVisible());
    const std::vector<QRect> scrolling = screen.row_frames();
    ASSERT_GE(scrolling.size(), fitting.size());
    auto text = [](QRect r) {
      return fmt::format("{} × {} at {}, {}", r.width(), r.height(), r.x(), r.y());
    };
    for (std::size_t k = 0; k < fitting.size(); ++k)
      EXPECT_EQ(text(scrolling[k]), text(fitting[k])) << k;
  }
}

// Widgets go to the rows in view and one below it, for Tab: not to a row that ends where the
// view starts, and not past the one below a row that ends where the view ends.
TEST(LazyRows, RowsAtTheEdgesOfTheViewAreMadeOnlyWhenInIt) {
  Screen screen(rows_of(1000, true));
  const int view = screen.list()->viewport()->height();
  const std::vector<QRect> at_top = screen.row_frames();
  ASSERT_GE(at_top.size(), 2u);
  const int start = at_top[0].top();
  const int h = at_top[0].height();
  const int step = at_top[1].top() - start;
  auto row_top = [&](int k) { return start + k * step; };
  const int in_view = view / step;
  const struct {
    const char* what;
    int top;
  } cases[] = {
      {"a row ends at the top edge", row_top(20) + h},
      {"a row starts at the top edge", row_top(20)},
      {"a row ends at the bottom edge", row_top(20 + in_view) + h - view},
      {"a row starts at the bottom edge", row_top(20 + in_view) - view},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen.scroll_to(c.top);
    ASSERT_EQ(screen.bar()->value(), c.top);
    const std::vector<QRect> frames = screen.row_frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_GE(frames.front().bottom(), 0) << "a row above the view was made";
    EXPECT_GE(frames.back().top(), view) << "no row below the view was made";
    EXPECT_LT(frames[frames.size() - 2].top(), view) << "two rows below the view were made";
  }
}

// Rows measured at one width are guessed again at another: a list of rows alike is, at any
// width, as tall as its rows in view.
TEST(LazyRows, ANewWidthForgetsTheHeightsOfRowsOutOfView) {
  constexpr int kRows = 300;
  Screen screen(rows_of(kRows, true, 1));
  for (int value : {0, 2000, 4000}) screen.scroll_to(value);
  for (int width : {300, 900, 640}) {
    SCOPED_TRACE(width);
    screen.resize(width, 480);
    const std::vector<QRect> frames = screen.row_frames();
    ASSERT_GE(frames.size(), 2u);
    const int h = frames[0].height();
    const int gap = frames[1].top() - frames[0].bottom() - 1;
    for (const QRect& f : frames) ASSERT_EQ(f.height(), h);
    EXPECT_EQ(screen.list()->widget()->height(), kRows * h + (kRows - 1) * gap);
  }
}

// A wider or narrower window changes how many tiles a row holds; the tile the user looked at
// first stays in the first row shown.
TEST(LazyGrid, ANewWidthReflowsTheTilesAroundTheFirstInView) {
  Screen screen(tiles_of(1000, true));
  screen.scroll_to(screen.bar()->maximum() / 2);
  for (auto [width, columns] : {std::pair{1000, 5}, std::pair{420, 2}, std::pair{640, 3}}) {
    SCOPED_TRACE(width);
    const std::string looked_at = screen.items_made().front();
    screen.resize(width, 480);
    EXPECT_EQ(screen.columns(), columns);
    expect_grid(screen);
    std::vector<std::string> first_row = screen.items_made();
    first_row.resize(std::size_t(columns));
    EXPECT_TRUE(std::ranges::find(first_row, looked_at) != first_row.end())
        << looked_at << " is not in the first row, which starts at " << first_row.front();
    EXPECT_LT(screen.items_made().size(), std::size_t(columns) * 8);
  }
}

}  // namespace
