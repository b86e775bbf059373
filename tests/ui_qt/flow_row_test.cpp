#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "events.h"
#include "one_window.h"

namespace {

struct Width {
  int px;
};

// Four cards of texts that wrap, each at least 200 wide, in a row that flows, above a line of
// text: the cards stay on one line while they fit the width and go on to further lines when not.
ui::Element<Width> cards(const Width& w, ui::WindowId) {
  std::vector<ui::Element<Width>> row;
  for (int i = 0; i < 4; ++i)
    row.push_back(ui::container<Width>(ui::text<Width>("Card " + std::to_string(i) +
                                                       " with a title that wraps when short"))
                      .width(200)
                      .id("card" + std::to_string(i)));
  return ui::column<Width>({ui::row<Width>(std::move(row)).spacing(10).flow(true).id("row"),
                            ui::text<Width>("Below").id("below")})
      .width(float(w.px));
}

struct Case {
  int width;
  std::vector<int> lines;  // the line of each card, from 0
};

TEST(FlowRow, CardsGoOnToFurtherLinesWhenTheWidthIsShort) {
  const Case cases[] = {
      {860, {0, 0, 0, 0}}, {640, {0, 0, 0, 1}}, {420, {0, 0, 1, 1}}, {200, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    OneWindow<Width, Width> window(Width{c.width}, keep_last<Width>, cards);
    std::vector<int> tops;
    for (int i = 0; i < 4; ++i) tops.push_back(window.widget("card" + std::to_string(i))->y());
    std::vector<int> lines;
    int line = 0;
    for (int i = 0; i < 4; ++i) {
      if (i > 0 && tops[i] > tops[i - 1]) ++line;
      lines.push_back(line);
      EXPECT_EQ(window.widget("card" + std::to_string(i))->width(), 200) << c.width;
    }
    EXPECT_EQ(lines, c.lines) << c.width;
    // The next element starts below the last line.
    QWidget* row = window.widget("row");
    QWidget* last = window.widget("card3");
    EXPECT_GE(window.widget("below")->y(), row->y() + last->y() + last->height()) << c.width;
  }
}

}  // namespace
