#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "one_window.h"

namespace {

struct Msg {};
struct State {};

// A name as a user might type it.
const char* const kMarkup = "<b>Soup</b> & <i>rice</i>";

ui::Element<Msg> typed_names(const State&, ui::WindowId) {
  return ui::column<Msg>(
      {ui::text<Msg>(kMarkup).wrap(false).id("label"), ui::button<Msg>(kMarkup).id("button")});
}

// Text that looks like markup is drawn as the characters typed, never as markup.
TEST(PlainText, MarkupInAUsersTextIsDrawnAsTyped) {
  OneWindow<State, Msg> window(
      State{}, [](State&, Msg) { return ui::Task<Msg>::none(); }, typed_names);
  auto* label = window.widget<QLabel>("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), kMarkup);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);

  auto* button = window.widget<QPushButton>("button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text().toStdString(), "<b>Soup</b> && <i>rice</i>");  // && shows one &
}

}  // namespace
