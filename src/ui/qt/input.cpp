#include "ui/qt/input.h"

#include <algorithm>
#include <limits>

#include <QKeyEvent>
#include <QTextBoundaryFinder>

namespace ui::qt {

namespace {
// What an input holds, in UTF-16 units: QLineEdit's own default.
constexpr int kInputCapacity = 32767;

// An edit that leaves more than an input holds loses the end of what it put in before the
// cursor, cut where a character begins: QLineEdit's own cut could split an emoji.
void keep_to_capacity(QLineEdit* e) {
  QString text = e->text();
  const int excess = int(text.size()) - kInputCapacity;
  if (excess <= 0) return;
  const int end = e->cursorPosition();
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  characters.setPosition(std::max(0, end - excess));
  const int from = characters.isAtBoundary() ? int(characters.position())
                                             : std::max(0, int(characters.toPreviousBoundary()));
  text.remove(from, end - from);
  e->setText(text);
  e->setCursorPosition(from);
}
}  // namespace

LineEdit::LineEdit(const Sink* sink) : sink_(sink) {
  setFocusPolicy(Qt::StrongFocus);
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textEdited, this, [this] {
    keep_to_capacity(this);
    if (node_ && node_->on_input) send(sink_, node_->on_input(text().toStdString()));
  });
}

void LineEdit::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && node_ && node_->on_submit.has_value()) {
    e->accept();
    send(sink_, node_->on_submit);
    return;
  }
  // Without a submit message Enter stays unhandled and reaches the window.
  QLineEdit::keyPressEvent(e);
}

}  // namespace ui::qt
