// The lazy column driven directly, with rows of fixed heights: the length it gives its canvas,
// the heights it keeps for rows out of view, and a view at the end staying there.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QScrollBar>

#include "application.h"
#include "events.h"
#include "ui/qt/lazy_rows.h"
#include "ui/qt/reconciler.h"
#include "ui/ui.h"

namespace {

using Msg = ui::NoMessage;

struct Row {
  std::string id;
  int height;
};

constexpr int kGap = 4;
const ui::Padding kPad = [] {
  ui::Padding p;
  p.top = 7;
  p.right = 3;
  p.bottom = 11;
  p.left = 2;
  return p;
}();

std::vector<Row> rows(const std::string& prefix, int count, int height) {
  std::vector<Row> out;
  for (int i = 0; i < count; ++i) out.push_back({prefix + std::to_string(i), height});
  return out;
}

std::vector<Row> joined(std::vector<Row> a, const std::vector<Row>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The canvas's length when every row takes its own height.
int length_of(const std::vector<Row>& list) {
  int sum = int(kPad.top + kPad.bottom) - kGap;
  for (const Row& r : list) sum += r.height + kGap;
  return sum;
}

class LazyColumnTest : public ::testing::Test {
 protected:
  LazyColumnTest() {
    list_.resize(300, 200);
    list_.show();
    settle();
  }
  void show(const std::vector<Row>& list) {
    std::vector<ui::Element<Msg>> cells;
    for (const Row& r : list) cells.push_back(ui::space<Msg>().height(r.height).id(r.id));
    list_.show_rows(ui::lazy_column<Msg>(std::move(cells)).spacing(kGap).padding(kPad).share());
    settle();
  }
  // Scrolls a page at a time from the top to the end, so that every row is measured.
  void scroll_through() {
    for (int v = 0; v < bar()->maximum(); v += list_.viewport()->height() / 2) {
      bar()->setValue(v);
      settle();
    }
    bar()->setValue(bar()->maximum());
    settle();
  }
  int canvas_height() const { return list_.widget()->height(); }
  QScrollBar* bar() { return list_.verticalScrollBar(); }

  ui::qt::Application& app_ = test_application();
  ui::qt::Sink sink_;
  ui::qt::Reconciler reconciler_{&sink_};
  ui::qt::LazyRows list_{&reconciler_};
};

TEST_F(LazyColumnTest, TheCanvasHoldsTheRowsGapsAndBothPaddings) {
  for (int count : {3, 200}) {
    SCOPED_TRACE(count);
    const std::vector<Row> list = rows("row-", count, 30);
    show(list);
    // The rows out of view are guessed as high as those measured, which is exact here.
    EXPECT_EQ(canvas_height(), length_of(list));
    const std::vector<const ui::qt::Mounted*> made = list_.realised();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front()->widget->y(), int(kPad.top));
    EXPECT_EQ(made.front()->widget->x(), int(kPad.left));
  }
}

// Heights are kept by id: rows put in above leave each row below with its own height.
TEST_F(LazyColumnTest, RowsPutInAboveLeaveTheMeasuredHeightsWithTheirRows) {
  const std::vector<Row> before = joined(rows("short-", 20, 20), {{"tall", 400}});
  show(before);
  scroll_through();
  ASSERT_EQ(canvas_height(), length_of(before));
  bar()->setValue(0);
  settle();
  const std::vector<Row> after = joined(rows("new-", 2, 20), before);
  show(after);
  EXPECT_EQ(canvas_height(), length_of(after));
}

TEST_F(LazyColumnTest, AViewAtTheEndStaysThereWhenTheLastRowsGrow) {
  std::vector<Row> list = rows("row-", 30, 30);
  show(list);
  scroll_through();
  ASSERT_EQ(bar()->value(), bar()->maximum());
  for (std::size_t i = list.size() - 3; i < list.size(); ++i) list[i].height = 70;
  show(list);
  EXPECT_EQ(bar()->value(), bar()->maximum());
  const std::vector<const ui::qt::Mounted*> made = list_.realised();
  ASSERT_FALSE(made.empty());
  const QRect last = made.back()->widget->geometry();
  EXPECT_EQ(last.height(), 70);
  EXPECT_EQ(last.bottom() + 1 + int(kPad.bottom) - bar()->value(), list_.viewport()->height());
}

}  // namespace
