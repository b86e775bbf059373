#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "application.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Lengthen {};
using Msg = Lengthen;
struct State {
  bool contained = false;
  bool long_text = true;
};

const char* const kLong =
    "The receipt printer did not answer: check that it is switched on, that its cable is "
    "plugged in and that it has paper, then try printing the receipt again.";

// A shrinking box of fixed width, as a card or an error line sits in a screen.
ui::Element<Msg> card(const State& s, ui::WindowId) {
  ui::Element<Msg> line = ui::text<Msg>(s.long_text ? kLong : "Printer").id("line");
  if (s.contained) line = ui::container<Msg>(std::move(line)).width(300);
  ui::Element<Msg> body = ui::column<Msg>({std::move(line), ui::button<Msg>("Retry").id("retry")});
  if (!s.contained) body = std::move(body).width(300);
  return ui::column<Msg>({std::move(body), ui::text<Msg>("Below").id("below")});
}

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct Case {
  const char* name;
  bool contained;
  bool starts_long;
};

class WrapHeightTest : public ::testing::TestWithParam<Case> {
 protected:
  WrapHeightTest()
      : program((test_application(), State{GetParam().contained, GetParam().starts_long}),
                [](State& s, Msg) {
                  s.long_text = true;
                  return ui::Task<Msg>::none();
                },
                card, [](const State&, ui::WindowId) { return std::string("Wrap"); },
                [](const State&) { return ui::Subscription<Msg>::none(); }) {
    program.start(id, ui::WindowSettings{600, 500, {}}, ui::Task<Msg>::none());
    settle();
    if (!GetParam().starts_long) {
      program.send(Lengthen{});
      settle();
    }
  }
  QWidget* by_id(const char* name) { return program.runtime().widget_by_id(name); }
  ui::WindowId id = ui::WindowId::unique();
  ui::qt::Program<State, Msg> program;
};

TEST_P(WrapHeightTest, AWrappedTextKeepsAllItsLinesInAShrinkingBox) {
  auto* line = static_cast<QLabel*>(by_id("line"));
  QWidget* retry = by_id("retry");
  QWidget* below = by_id("below");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(retry, nullptr);
  ASSERT_NE(below, nullptr);
  int wrapped = line->heightForWidth(line->width());
  ASSERT_GE(wrapped, 3 * line->fontMetrics().height());
  EXPECT_GE(line->height(), wrapped);
  QPoint line_bottom = line->mapTo(line->window(), QPoint(0, line->height()));
  EXPECT_GE(retry->mapTo(retry->window(), QPoint()).y(), line_bottom.y());
  EXPECT_GE(below->mapTo(below->window(), QPoint()).y(),
            retry->mapTo(retry->window(), QPoint(0, retry->height())).y());
}

INSTANTIATE_TEST_SUITE_P(Boxes, WrapHeightTest,
                         ::testing::Values(Case{"Column", false, true},
                                           Case{"Container", true, true},
                                           Case{"ColumnLengthened", false, false},
                                           Case{"ContainerLengthened", true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
