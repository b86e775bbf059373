#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <QWidget>

#include "ui/node.h"
#include "ui/qt/sink.h"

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

// Builds widgets for a view and patches them for the next one. Same kind at the same
// position (and same id) keeps the widget and changes only what differs; anything else
// rebuilds that subtree. The children of a column, row or grid that all carry distinct ids
// are matched by id instead, wherever they moved. Replaced widgets go with deleteLater: the
// one being replaced may be the one whose signal started the redraw.
class Reconciler {
 public:
  friend class CellPool;  // makes and reuses the rows a lazy list shows

  explicit Reconciler(const Sink* sink) : sink_(sink) {}

  std::unique_ptr<Mounted> build(const NodePtr& node);
  // Patches `m` towards `next`; returns false when the widget had to be replaced (the caller
  // then puts m.widget where the old one was).
  bool patch(Mounted& m, const NodePtr& next);
  // Detaches a subtree's widgets from their node so that late signals send nothing.
  static void retire(Mounted& m);
  static QWidget* find_by_id(const Mounted& m, std::string_view id);
  // Whether widgets were made since the last call; new ones join the focus chain last.
  bool take_rebuilt() { return std::exchange(rebuilt_, false); }
  // Tab order as drawn: the inputs in tree order.
  static void order_focus_chain(const Mounted& root);

 private:
  void apply(Mounted& m, const Node* old, const Node& next);
  void patch_children(Mounted& m, const Node* old, const Node& next);
  void patch_keyed(Mounted& m, const Node& next);
  // Shows the children a patch added or brought back, laying the parent out once.
  void show_new(Mounted& m, const std::vector<Mounted*>& shown);
  void place_children(Mounted& m, const Node* old, const Node& next);
  // A list's dropped row becomes a hidden spare; any other dropped child is destroyed.
  void drop_child(Mounted& parent, std::unique_ptr<Mounted> child);
  // A spare, or a row no longer wanted, patched to show `next` (same widget kind, any id).
  std::unique_ptr<Mounted> reuse(std::unique_ptr<Mounted> m, const NodePtr& next);
  const Sink* sink_;
  bool rebuilt_ = false;
};

// Whether a redraw can keep `m` for `next`.
bool same_shape(const Node& a, const Node& b);
// Whether a widget built for `a` can be patched into one for `b` once ids are set aside.
bool same_widget_kind(const Node& a, const Node& b);
// Whether the keyboard focus is on `w` or inside it: a list hiding such a row must move it.
bool holds_focus(QWidget* w);
// Whether every node carries an id and no two the same: such children are matched by id.
bool distinct_ids(const std::vector<NodePtr>& nodes);
// A patch invalidates the layout only of the widget whose text changed; the layouts around it
// keep the old size until posted layout requests run, after a lazy list measured the row. Tells
// every box inside `row` (a changed leaf already told its own) so that it is measured afresh.
void refresh_size_hints(QWidget* row);

}  // namespace ui::qt
