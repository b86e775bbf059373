#include "ui/qt/cell_pool.h"

#include <algorithm>
#include <utility>

#include "ui/qt/widget_setup.h"

namespace ui::qt {

std::unique_ptr<Mounted> CellPool::kept(std::unique_ptr<Mounted> cell, const NodePtr& next) {
  if (same_shape(*cell->node, *next)) {
    maker_->patch_cell(*cell, next);
    return cell;
  }
  put(std::move(cell));
  return nullptr;
}

std::unique_ptr<Mounted> CellPool::spare_for(const NodePtr& next) {
  auto fits = [&](const std::unique_ptr<Mounted>& c) { return same_widget_kind(*c->node, *next); };
  auto it = std::ranges::find_if(spares_, fits);
  if (it == spares_.end()) return nullptr;
  std::unique_ptr<Mounted> cell = std::move(*it);
  spares_.erase(it);
  return reuse(std::move(cell), next);
}

std::unique_ptr<Mounted> CellPool::reuse(std::unique_ptr<Mounted> cell, const NodePtr& next) {
  return maker_->reuse_cell(std::move(cell), next);
}

std::unique_ptr<Mounted> CellPool::make(const NodePtr& next) {
  std::unique_ptr<Mounted> cell = maker_->make_cell(next);
  cell->widget->setParent(canvas_);
  cell->hidden = true;
  return cell;
}

void CellPool::put(std::unique_ptr<Mounted> cell) {
  // A hidden widget keeps the keyboard, and as a spare it would type into another row.
  if (holds_focus(cell->widget)) list_->setFocus(Qt::OtherFocusReason);
  cell->widget->hide();
  cell->hidden = true;
  spares_.push_back(std::move(cell));
}

void CellPool::retire() {
  for (auto& cell : spares_) maker_->retire_cell(*cell);
}

}  // namespace ui::qt
