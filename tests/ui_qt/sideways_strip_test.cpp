#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include "application.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Grow {};
using Msg = Grow;
struct State {
  int lines_per_card = 4;
};

// A strip of cards that scrolls sideways above a long list that takes the rest of a short
// window, as the register's strip of orders sits above its menu.
ui::Element<Msg> screen(const State& s, ui::WindowId) {
  std::vector<ui::Element<Msg>> cards;
  for (int c = 0; c < 8; ++c) {
    std::vector<ui::Element<Msg>> lines;
    for (int l = 0; l < s.lines_per_card; ++l)
      lines.push_back(ui::text<Msg>("Card " + std::to_string(c) + " line " + std::to_string(l)));
    cards.push_back(ui::container<Msg>(ui::column<Msg>(std::move(lines)).spacing(5)).padding(8));
  }
  std::vector<ui::Element<Msg>> rows;
  for (int i = 0; i < 60; ++i) rows.push_back(ui::text<Msg>("Row " + std::to_string(i)));
  return ui::column<Msg>({ui::scrollable<Msg>(ui::row<Msg>(std::move(cards)).spacing(8))
                              .direction(ui::Direction::Horizontal)
                              .width(ui::Fill)
                              .id("strip"),
                          ui::scrollable<Msg>(ui::column<Msg>(std::move(rows))).height(ui::Fill)})
      .spacing(10)
      .width(ui::Fill)
      .height(ui::Fill);
}

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST(SidewaysStrip, KeepsItsContentsHeightWhenTheWindowIsCrowded) {
  ui::qt::Program<State, Msg> program(
      (test_application(), State{}),
      [](State& s, Msg) {
        s.lines_per_card = 6;
        return ui::Task<Msg>::none();
      },
      screen, [](const State&, ui::WindowId) { return std::string("Strip"); },
      [](const State&) { return ui::Subscription<Msg>::none(); });
  program.start(ui::WindowId::unique(), ui::WindowSettings{500, 300, {}}, ui::Task<Msg>::none());
  settle();
  for (int round = 0; round < 2; ++round) {
    auto* strip = static_cast<QScrollArea*>(program.runtime().widget_by_id("strip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->widget(), nullptr);
    const int content = strip->widget()->sizeHint().height();
    EXPECT_GE(strip->viewport()->height(), content) << round;
    // ...and no higher than the content and its scroll bar.
    EXPECT_LE(strip->height(), content + strip->horizontalScrollBar()->sizeHint().height())
        << round;
    // Taller cards after a redraw: the strip grows with them.
    program.send(Grow{});
    settle();
  }
}

}  // namespace
