#include "ui/qt/pick_list.h"

#include <algorithm>
#include <cstddef>

#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

#include "ui/qt/padding.h"

namespace ui::qt {

namespace {
constexpr int kFewCharacters = 8;
}  // namespace

PickList::PickList(const Sink* sink) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QComboBox::activated, this, [this, sink](int i) {
    if (!node_ || !node_->on_select || i < 0 || i >= int(node_->options.size())) return;
    send(sink, node_->on_select(node_->options[std::size_t(i)]));
  });
}

void PickList::set_padding(Padding p) {
  if (p == padding_) return;
  padding_ = p;
  updateGeometry();
  update();
}

QSize PickList::sizeHint() const {
  return QComboBox::sizeHint() + padding_size(padding_);
}

// A long option is cut short with "…" rather than take the room of the fields beside the list:
// the list needs only a few characters of it.
QSize PickList::minimumSizeHint() const {
  QSize least = QComboBox::minimumSizeHint();
  const QFontMetrics fm = fontMetrics();
  int widest = fm.horizontalAdvance(placeholderText());
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
  const int few = fm.horizontalAdvance(QString(kFewCharacters, QChar('x')));
  if (widest > few) least.setWidth(least.width() - widest + few);
  return least + padding_size(padding_);
}

void PickList::paintEvent(QPaintEvent*) {
  // As QComboBox draws itself, with the text moved in by the left padding.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  option.rect.setLeft(option.rect.left() + int(padding_.left));
  const QRect text_room =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  option.currentText =
      fontMetrics().elidedText(option.currentText, Qt::ElideRight, text_room.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PickList::wheelEvent(QWheelEvent* e) {
  e->ignore();
}

}  // namespace ui::qt
