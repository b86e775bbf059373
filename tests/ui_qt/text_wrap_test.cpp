#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "application.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

struct Msg {};
struct State {
  bool wrap = true;
};

const char* const kLine = "Somchanh Phommavongsa · admin";

ui::Element<Msg> squeezed_row(const State& s, ui::WindowId) {
  return ui::row<Msg>(
             {ui::text<Msg>(kLine).wrap(s.wrap).id("line"), ui::button<Msg>("Sign out").width(380)})
      .width(ui::Fill);
}

int one_line_width(QLabel* l) {
  return l->fontMetrics().size(0, l->text()).width();
}

class TextWrapTest : public ::testing::TestWithParam<bool> {
 protected:
  TextWrapTest()
      : program((test_application(), State{GetParam()}),
                [](State&, Msg) { return ui::Task<Msg>::none(); }, squeezed_row,
                [](const State&, ui::WindowId) { return std::string("Wrap"); },
                [](const State&) { return ui::Subscription<Msg>::none(); }) {
    program.start(id, ui::WindowSettings{400, 200, {}}, ui::Task<Msg>::none());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QLabel* line() { return static_cast<QLabel*>(program.runtime().widget_by_id("line")); }
  ui::WindowId id = ui::WindowId::unique();
  ui::qt::Program<State, Msg> program;
};

TEST_P(TextWrapTest, AnUnwrappedTextKeepsItsWholeLineInANarrowRow) {
  QLabel* l = line();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->wordWrap(), GetParam());
  if (GetParam())
    EXPECT_LT(l->width(), one_line_width(l));  // the row squeezes a wrapping text
  else
    EXPECT_GE(l->width(), one_line_width(l));
}

INSTANTIATE_TEST_SUITE_P(WrapAndNot, TextWrapTest, ::testing::Bool());

}  // namespace
