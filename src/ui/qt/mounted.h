#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "ui/node.h"

namespace ui::qt {

// A node as drawn: the node last applied and its live widget.
struct Mounted {
  NodePtr node;
  QWidget* widget = nullptr;
  std::vector<std::unique_ptr<Mounted>> children;
  // Rows a list no longer shows, hidden and kept to be shown again: making and destroying
  // widgets is what a redraw that adds or drops hundreds of rows would otherwise spend.
  std::vector<std::unique_ptr<Mounted>> spares;
  // What was last applied, to touch the widget only when it changes.
  Length width, height;
  bool sized = false;
  int stretch = -1;
  Qt::Alignment alignment;
  bool hidden = false;  // a spare, or a reused one not yet shown again
};

// What a lazy list asks of the reconciler for its cells, each the subtree of one row: the
// reconciler makes the lists, and a row may hold any kind of node, a lazy list included.
class CellMaker {
 public:
  // A new subtree for `node`.
  virtual std::unique_ptr<Mounted> make_cell(const NodePtr& node) = 0;
  // Patches `cell` towards `next`, which has its shape.
  virtual void patch_cell(Mounted& cell, const NodePtr& next) = 0;
  // A cell that showed another row, patched to show `next` (same widget kind, any id).
  virtual std::unique_ptr<Mounted> reuse_cell(std::unique_ptr<Mounted> cell,
                                              const NodePtr& next) = 0;
  // Detaches a cell's widgets from their nodes so that late signals send nothing.
  virtual void retire_cell(Mounted& cell) = 0;

 protected:
  ~CellMaker() = default;
};

// Whether the keyboard focus is on `w` or inside it: a list hiding such a row must move it.
bool holds_focus(QWidget* w);
// Whether every node carries an id and no two the same: such children are matched by id.
bool distinct_ids(const std::vector<NodePtr>& nodes);
// A patch invalidates the layout only of the widget whose text changed; the layouts around it
// keep the old size until posted layout requests run, after a lazy list measured the row. Tells
// every box inside `row` (a changed leaf already told its own) so that it is measured afresh.
void refresh_size_hints(QWidget* row);

}  // namespace ui::qt
