#include "ui/qt/button.h"

#include <QLayout>

#include "ui/qt/padding.h"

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
  if (layout()) layout()->setContentsMargins(margins_of(p));
  updateGeometry();
}

QSize Button::sizeHint() const {
  QSize inner = layout()
                    ? layout()->sizeHint()
                    : fontMetrics().size(Qt::TextShowMnemonic, text()) + padding_size(padding_);
  return inner + QSize(2, 2);  // the frame: one pixel each side
}

QSize Button::minimumSizeHint() const {
  return sizeHint();
}

}  // namespace ui::qt
