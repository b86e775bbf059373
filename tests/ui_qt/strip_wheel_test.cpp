#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "events.h"
#include "one_window.h"

namespace {

struct Page {};

// A strip of twenty buttons that scrolls sideways at the top of a page that scrolls up and down.
ui::Element<Page> page_with_strip(const Page&, ui::WindowId) {
  std::vector<ui::Element<Page>> cards;
  for (int c = 0; c < 20; ++c)
    cards.push_back(ui::button<Page>("Card " + std::to_string(c)).padding(8, 30));
  std::vector<ui::Element<Page>> rows;
  for (int r = 0; r < 60; ++r) rows.push_back(ui::text<Page>("Row " + std::to_string(r)));
  return ui::scrollable<Page>(
      ui::column<Page>({ui::scrollable<Page>(ui::row<Page>(std::move(cards)).spacing(8))
                            .direction(ui::Direction::Horizontal)
                            .height(ui::Shrink)
                            .id("strip"),
                        ui::column<Page>(std::move(rows)).spacing(6)})
          .spacing(10));
}

}  // namespace

// Over the strip the wheel scrolls the strip sideways, down to the right, for as long as it can
// go that way; then it scrolls the page. Up, the same back.
TEST(StripWheel, TheStripTakesTheWheelWhileItCanScrollThatWayThenThePageDoes) {
  OneWindow<Page, Page> window(
      Page{}, [](Page&, Page) { return ui::Task<Page>::none(); }, page_with_strip);
  auto* strip = window.widget<QScrollArea>("strip");
  ASSERT_NE(strip, nullptr);
  QScrollArea* page = nullptr;
  for (QWidget* p = strip->parentWidget(); p && !page; p = p->parentWidget())
    page = qobject_cast<QScrollArea*>(p);
  ASSERT_NE(page, nullptr);
  QScrollBar* sideways = strip->horizontalScrollBar();
  QScrollBar* down = page->verticalScrollBar();
  ASSERT_GT(sideways->maximum(), 0);
  ASSERT_GT(down->maximum(), 0);
  // The mouse rests over the strip, on whichever card is under it.
  auto under_mouse = [strip] {
    QWidget* card = strip->viewport()->childAt(QPoint(40, strip->viewport()->height() / 2));
    return card ? card : strip->viewport();
  };

  for (int dy : {-120, 120}) {
    SCOPED_TRACE(dy < 0 ? "down" : "up");
    const int end = dy < 0 ? sideways->maximum() : sideways->minimum();
    const int page_at = down->value();
    int notches = 0;
    while (sideways->value() != end && notches++ < 100) {
      const int before = sideways->value();
      wheel_once(under_mouse(), dy);
      EXPECT_EQ(dy<0, sideways->value()> before) << notches;
      EXPECT_EQ(down->value(), page_at) << "the page moved while the strip could";
    }
    EXPECT_EQ(sideways->value(), end);
    wheel_once(under_mouse(), dy);
    EXPECT_EQ(sideways->value(), end);
    EXPECT_EQ(dy < 0 ? down->value() > page_at : down->value() < page_at, true)
        << "the page stays put at the strip's end";
  }
}
