#pragma once

#include <QPushButton>

#include "ui/node.h"
#include "ui/qt/sink.h"

namespace ui::qt {

class Button : public QPushButton {
 public:
  Button(const Sink* sink);
  void set_node(NodePtr n) { node_ = std::move(n); }
  void set_padding(Padding p);
  bool label_mode() const { return layout() == nullptr; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  NodePtr node_;
  Padding padding_;
};

}  // namespace ui::qt
