#pragma once

#include <QLineEdit>

#include "ui/node.h"
#include "ui/qt/sink.h"

namespace ui::qt {

class LineEdit : public QLineEdit {
 public:
  LineEdit(const Sink* sink);
  void set_node(NodePtr n) { node_ = std::move(n); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  NodePtr node_;
  const Sink* sink_;
};

}  // namespace ui::qt
