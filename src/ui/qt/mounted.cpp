/*
 * Small helpers for lazy lists: focus checks, forcing nested layouts to re-measure, and deciding
 * whether children can be matched by id.
 */
#include "ui/qt/mounted.h"

#include <string_view>
#include <unordered_set>

namespace ui::qt {

bool holds_focus(QWidget* w) {
  // The focus widget is looked up on the whole window, so `w` holds focus when it has the focus
  // itself or contains the widget that does.
  QWidget* f = w->window()->focusWidget();
  return f && (f == w || w->isAncestorOf(f));
}

void refresh_size_hints(QWidget* row) {
  // Only widgets with their own layout are told to re-measure.
  for (QWidget* w : row->findChildren<QWidget*>())
    if (w->layout()) w->updateGeometry();
}

bool distinct_ids(const std::vector<NodePtr>& nodes) {
  // An empty list counts as not matchable by id, as does any missing or repeated id.
  if (nodes.empty()) return false;
  std::unordered_set<std::string_view> seen;
  seen.reserve(nodes.size());
  for (const NodePtr& c : nodes)
    if (c->id.empty() || !seen.insert(c->id).second) return false;
  return true;
}

}  // namespace ui::qt
