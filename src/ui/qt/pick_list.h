#pragma once

#include <QComboBox>

#include "ui/node.h"
#include "ui/qt/sink.h"

namespace ui::qt {

// A pick list changes only when it is opened and an option chosen, or by the keys while it has
// the focus: a wheel over it scrolls what it sits in, as over any other control.
class PickList : public QComboBox {
 public:
  PickList(const Sink* sink);
  void set_node(NodePtr n) { node_ = std::move(n); }
  // Room around the chosen option's text, as around an input's.
  void set_padding(Padding p);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  NodePtr node_;
  Padding padding_;
};

}  // namespace ui::qt
