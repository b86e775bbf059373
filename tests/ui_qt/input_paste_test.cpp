#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include "events.h"
#include "one_window.h"

namespace {

struct Typed {
  std::string text;
};

ui::Element<Typed> one_input(const Typed& s, ui::WindowId) {
  return ui::column<Typed>(
      {ui::text_input<Typed>("Note", s.text).id("note").on_input([](std::string t) {
        return Typed{std::move(t)};
      })});
}

// What an input holds: QLineEdit's own limit, in UTF-16 units.
constexpr int kCapacity = 32767;

struct Pasted {
  const char* name;
  QString tail;  // what follows the 'a's that fill the input but for one unit
};

// Text pasted past what an input holds is cut where a character begins: an emoji (two UTF-16
// units), or one made of several joined, never ends cut in half.
TEST(InputPaste, TextPastedPastWhatTheInputHoldsIsCutWhereACharacterBegins) {
  const Pasted cases[] = {{"an emoji", QString::fromUtf8("😀 and more")},
                          {"joined emoji", QString::fromUtf8("👨‍👩‍👧 family")},
                          {"a letter", QString::fromUtf8("bc")}};
  for (const Pasted& c : cases) {
    OneWindow<Typed, Typed> window(Typed{}, keep_last<Typed>, one_input);
    auto* input = window.widget<QLineEdit>("note");
    ASSERT_NE(input, nullptr);
    const QString filler(kCapacity - 1, 'a');
    QApplication::clipboard()->setText(filler + c.tail);
    input->setFocus();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(input, &paste);
    settle();

    const bool letter = c.tail.front().isLetter();
    const QString kept = letter ? filler + c.tail.left(1) : filler;
    EXPECT_EQ(input->text(), kept) << c.name;
    EXPECT_EQ(window.state().text, kept.toStdString()) << c.name;
    EXPECT_EQ(QString::fromStdString(window.state().text).size(), kept.size()) << c.name;
  }
}

}  // namespace
