#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <QWidget>

#include "ui/node.h"
#include "ui/qt/mounted.h"
#include "ui/qt/sink.h"

namespace ui::qt {

// Builds widgets for a view and patches them for the next one. Same kind at the same
// position (and same id) keeps the widget and changes only what differs; anything else
// rebuilds that subtree. The children of a column, row or grid that all carry distinct ids
// are matched by id instead, wherever they moved. Replaced widgets go with deleteLater: the
// one being replaced may be the one whose signal started the redraw. It makes the lazy lists,
// and their cells for them.
class Reconciler final : public CellMaker {
 public:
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
  // The widget for `n`'s kind; the lazy lists' made here, with this to fill their cells.
  QWidget* make_widget(const Node& n);

  std::unique_ptr<Mounted> make_cell(const NodePtr& node) override { return build(node); }
  void patch_cell(Mounted& cell, const NodePtr& next) override { patch(cell, next); }
  std::unique_ptr<Mounted> reuse_cell(std::unique_ptr<Mounted> cell, const NodePtr& next) override {
    return reuse(std::move(cell), next);
  }
  void retire_cell(Mounted& cell) override { retire(cell); }

  const Sink* sink_;
  bool rebuilt_ = false;
};

}  // namespace ui::qt
