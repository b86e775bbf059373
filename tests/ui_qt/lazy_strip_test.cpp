// The sideways strip driven directly, with cells of fixed sizes: where it places the rows it
// makes, from the start and from the end, how high it asks to be, and the width it guesses for
// the rows it has not made.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "application.h"
#include "events.h"
#include "ui/qt/lazy_strip.h"
#include "ui/qt/reconciler.h"
#include "ui/ui.h"

namespace {

using Msg = ui::NoMessage;

struct Cell {
  int width = 100;
  int height = 30;
  std::string id{};
  bool fills = false;  // takes the strip's height
};

constexpr int kGap = 10;
constexpr int kPad = 5;

std::vector<Cell> cells(int count, int width = 100) {
  std::vector<Cell> out(std::size_t(count), Cell{width});
  for (int i = 0; i < count; ++i) out[std::size_t(i)].id = "cell-" + std::to_string(i);
  return out;
}

ui::NodePtr strip_of(std::vector<Cell> rows, ui::Align align = ui::Align::Start) {
  auto shared = std::make_shared<const std::vector<Cell>>(std::move(rows));
  return ui::lazy_row<Msg>(shared->size(),
                           [shared](std::size_t i) {
                             const Cell& c = (*shared)[i];
                             auto e = ui::space<Msg>().width(c.width);
                             e.height(c.fills ? ui::Fill : ui::Length(c.height));
                             if (!c.id.empty()) e.id(c.id);
                             return e;
                           })
      .spacing(kGap)
      .padding(kPad)
      .align_y(align)
      .share();
}

// A strip alone in a window 400 wide that gives it the height it asks for.
class LazyStripTest : public ::testing::Test {
 protected:
  LazyStripTest() {
    strip_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip_);
    layout->addStretch();
    window_.resize(400, 300);
    window_.show();
    settle();
  }
  // Shows the rows as a redraw does, twice: the second pass knows the widths the first measured.
  void show(std::vector<Cell> rows, ui::Align align = ui::Align::Start) {
    for (int pass = 0; pass < 2; ++pass) {
      strip_->show_rows(strip_of(rows, align));
      settle();
    }
  }
  std::vector<QRect> frames() const {
    std::vector<QRect> out;
    for (const ui::qt::Mounted* m : strip_->realised()) out.push_back(m->widget->geometry());
    return out;
  }
  int room() const { return strip_->viewport()->height() - 2 * kPad; }
  int canvas_width() const { return strip_->widget()->width(); }
  QScrollBar* bar() const { return strip_->horizontalScrollBar(); }

  ui::qt::Application& app_ = test_application();
  ui::qt::Sink sink_;
  ui::qt::Reconciler reconciler_{&sink_};
  QWidget window_;
  ui::qt::LazyStrip* strip_ = new ui::qt::LazyStrip(&reconciler_);
};

TEST_F(LazyStripTest, CellsFollowOneAnotherAGapApartFromEitherEnd) {
  show(cells(20));
  for (bool at_end : {false, true}) {
    SCOPED_TRACE(at_end ? "laid out from the end" : "laid out from the start");
    if (at_end) {
      bar()->setValue(bar()->maximum());
      settle();
      ASSERT_EQ(bar()->value(), bar()->maximum());
    }
    const std::vector<QRect> f = frames();
    ASSERT_GE(f.size(), 4u);
    for (std::size_t i = 1; i < f.size(); ++i) EXPECT_EQ(f[i].left(), f[i - 1].right() + 1 + kGap);
    if (at_end)
      EXPECT_EQ(f.back().right() + 1 + kPad, canvas_width());
    else
      EXPECT_EQ(f.front().left(), kPad);
  }
}

TEST_F(LazyStripTest, CellsSitUpAndDownAsTheStripAlignsThem) {
  struct Case {
    const char* name;
    ui::Align align;
    int (*top)(int free);  // below the padding
  };
  const Case cases[] = {
      {"start", ui::Align::Start, [](int) { return 0; }},
      {"center", ui::Align::Center, [](int free) { return free / 2; }},
      {"end", ui::Align::End, [](int free) { return free; }},
  };
  // The tallest sets the strip's height; a filling one takes it whole.
  const std::vector<Cell> rows = {{100, 20}, {100, 61}, {100, 40}, {100, 0, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(rows, c.align);
    const std::vector<QRect> f = frames();
    ASSERT_EQ(f.size(), rows.size());
    ASSERT_EQ(room(), 61);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].fills) {
        EXPECT_EQ(f[i].top(), kPad);
        EXPECT_EQ(f[i].height(), room());
      } else {
        EXPECT_EQ(f[i].top(), kPad + c.top(room() - rows[i].height)) << "cell " << i;
        EXPECT_EQ(f[i].height(), rows[i].height);
      }
    }
  }
}

TEST_F(LazyStripTest, TallerOrShorterCellsChangeTheHeightItIsGiven) {
  const int bar_height = bar()->sizeHint().height();
  for (int height : {30, 70, 20}) {
    SCOPED_TRACE(height);
    std::vector<Cell> rows = cells(20);
    for (Cell& c : rows) c.height = height;
    show(rows);
    ASSERT_GT(bar()->maximum(), 0);
    EXPECT_EQ(strip_->sizeHint().height(), height + 2 * kPad + bar_height);
    EXPECT_EQ(strip_->height(), height + 2 * kPad + bar_height);
  }
}

// The rows not made take the average width of the rows measured, each counted once however
// often it is measured again, whether or not the rows carry ids.
TEST_F(LazyStripTest, RowsNotMadeTakeTheAverageWidthOfThoseMeasured) {
  struct Case {
    const char* name;
    bool alternate;  // 100 and 200 wide by turns, else all 100
    bool ids;
  };
  const Case cases[] = {
      {"one width", false, true},
      {"two widths", true, true},
      {"two widths, no ids", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cell> rows = cells(30);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (c.alternate && i % 2) rows[i].width = 200;
      if (!c.ids) rows[i].id.clear();
    }
    // A fresh strip each time: what one measured is no guess for another's rows.
    ui::qt::LazyStrip strip(&reconciler_);
    strip.resize(400, 100);
    strip.show();
    for (int redraw = 0; redraw < 4; ++redraw) {
      strip.show_rows(strip_of(rows));
      settle();
    }
    const std::vector<const ui::qt::Mounted*> made = strip.realised();
    ASSERT_FALSE(made.empty());
    ASSERT_LT(made.size(), rows.size());
    int sum = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->widget->width(), rows[i].width) << "cell " << i;
      sum += rows[i].width;
    }
    const int average = sum / int(made.size());
    const int unmade = int(rows.size() - made.size());
    EXPECT_EQ(strip.widget()->width(),
              made.back()->widget->geometry().right() + 1 + unmade * (kGap + average) + kPad);
  }
}

}  // namespace
