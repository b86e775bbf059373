#include "ui/qt/button.h"

#include <QLayout>

namespace ui::qt {

Button::Button(const Sink* sink) {
  setFocusPolicy(Qt::ClickFocus);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this, sink] {
    if (node_) send(sink, node_->on_press);
  });
}

void Button::set_padding(Padding p) {
  if (p == padding_) return;
  padding_ = p;
  if (layout()) layout()->setContentsMargins(int(p.left), int(p.top), int(p.right), int(p.bottom));
  updateGeometry();
}

QSize Button::sizeHint() const {
  QSize inner = layout() ? layout()->sizeHint()
                         : fontMetrics().size(Qt::TextShowMnemonic, text()) +
                               QSize(int(padding_.left + padding_.right),
                                     int(padding_.top + padding_.bottom));
  return inner + QSize(2, 2);  // the frame: one pixel each side
}

QSize Button::minimumSizeHint() const {
  return sizeHint();
}

}  // namespace ui::qt
