#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "ui/node.h"
#include "ui/qt/mounted.h"

namespace ui::qt {

// The cells of a lazy list: a row's cell is patched while the row keeps its shape, and the
// cells that scroll out wait hidden, as spares, to show other rows. Making and destroying
// widgets is what scrolling would otherwise spend.
class CellPool {
 public:
  // New cells are made on `canvas`; `list` takes the keyboard from a cell put away.
  CellPool(CellMaker* maker, QWidget* list, QWidget* canvas)
      : maker_(maker), list_(list), canvas_(canvas) {}

  // The cell that showed `next`'s row, patched into it; put away, and null, when `next` has
  // another shape.
  std::unique_ptr<Mounted> kept(std::unique_ptr<Mounted> cell, const NodePtr& next);
  // A spare that can show `next`, given it; null when none can.
  std::unique_ptr<Mounted> spare_for(const NodePtr& next);
  // A cell that showed another row, given `next`.
  std::unique_ptr<Mounted> reuse(std::unique_ptr<Mounted> cell, const NodePtr& next);
  // A new cell for `next`, on the canvas, hidden until placed.
  std::unique_ptr<Mounted> make(const NodePtr& next);
  // Hides `cell` and keeps it as a spare.
  void put(std::unique_ptr<Mounted> cell);
  // Detaches a cell in view from its nodes; nothing is sent from it after.
  void retire(Mounted& cell) { maker_->retire_cell(cell); }
  // Detaches the spares from their nodes; nothing is sent from them after.
  void retire();

 private:
  CellMaker* maker_;
  QWidget* list_;
  QWidget* canvas_;
  std::vector<std::unique_ptr<Mounted>> spares_;
};

}  // namespace ui::qt
