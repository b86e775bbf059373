#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "application.h"
#include "one_window.h"
#include "ui/qt/program.h"
#include "ui/qt/widgets.h"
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

struct Status {
  std::string text;
};

// A status line that breaks long words, across the window, as the register's sits over its menu.
ui::Element<Status> status_line(const Status& s, ui::WindowId) {
  return ui::column<Status>(
             {ui::container<Status>(ui::text<Status>(s.text).elide(true).id("status")).padding(8),
              ui::text<Status>("Below").id("below")})
      .width(ui::Fill);
}

// A line that gets a longer text, which would wrap at its old width, keeps one line once it has
// the width for it.
TEST(WrapHeight, ALineGivenALongerTextTakesTheHeightOfItsNewWidth) {
  OneWindow<Status, Status> window(Status{"Orders refreshed"}, keep_last<Status>, status_line);
  window.send(Status{"Added Iced coffee with condensed milk 3"});
  auto* line = window.widget<QLabel>("status");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->height(), line->fontMetrics().height());
  EXPECT_LE(window.widget("below")->y(),
            line->mapTo(window.window(), QPoint()).y() + line->height() + 8 + 1);
}

struct Rows {};

// Thirty lines in a scrolling list, each a note that breaks long words between two buttons, as
// the register's cart lines are.
ui::Element<Rows> long_list(const Rows&, ui::WindowId) {
  std::vector<ui::Element<Rows>> rows;
  for (int i = 0; i < 30; ++i)
    rows.push_back(
        ui::row<Rows>({ui::button<Rows>("−"),
                       ui::text<Rows>("↳ no coriander, extra chilli on the side, sauce apart " +
                                      std::to_string(i))
                           .elide(true)
                           .width(ui::Fill)
                           .id("note" + std::to_string(i)),
                       ui::button<Rows>("+")})
            .width(200));
  return ui::scrollable<Rows>(ui::column<Rows>(std::move(rows)).spacing(4));
}

// The list scrolls rather than squeeze its lines: each note shows all its lines.
TEST(WrapHeight, ANoteInAScrollingListKeepsAllItsLines) {
  OneWindow<Rows, Rows> window(
      Rows{}, [](Rows&, Rows) { return ui::Task<Rows>::none(); }, long_list);
  auto* note = dynamic_cast<ui::qt::Label*>(window.widget("note3"));
  ASSERT_NE(note, nullptr);
  EXPECT_GE(note->height(), 2 * note->fontMetrics().height());
  for (const QString& line : note->shown_lines()) EXPECT_FALSE(line.endsWith(QChar(0x2026)));
}

}  // namespace
