/*
 * Turns a tree of view nodes into Qt widgets and patches that widget tree as each new view
 * arrives. build makes a Mounted for a node, and apply sets its properties and then either hands
 * the node to a lazy list or patches its children. patch keeps the widget when the shapes match;
 * otherwise it retires the old subtree, schedules the old widget for deletion and builds a new one
 * in its place. Children are matched by position, or by id in patch_keyed, and both ways end in
 * place_children, which puts the widgets into the parent's scroll area, grid, stacked or box
 * layout, and then in show_new. Rows a list drops become hidden spares for later reuse, and
 * rebuilt_ records every widget made, reused, brought back or moved, so that the caller can order
 * the tab chain again.
 */
#include "ui/qt/reconciler.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include <QBoxLayout>
#include <QStackedLayout>

#include "ui/qt/containers.h"
#include "ui/qt/lazy_rows.h"
#include "ui/qt/lazy_strip.h"
#include "ui/qt/widget_setup.h"

namespace ui::qt {

namespace {

// The kinds whose children are a list: rows they drop are kept hidden for reuse, and children
// that all carry distinct ids are matched by id.
bool is_list(Kind k) {
  return k == Kind::Column || k == Kind::Row || k == Kind::Grid;
}

// Only a list whose children pass distinct_ids is matched by id; any other goes by position.
bool keyed_children(const Node& n) {
  return is_list(n.kind) && distinct_ids(n.children);
}

// A widget shown in a visible parent lays out the parent and every enclosing layout there and
// then; hundreds shown one by one would lay the list out hundreds of times. With the
// parent's layout paused they are shown first, and laid out once, the way one show would.
void show_all(QWidget* parent, const std::vector<QWidget*>& widgets) {
  if (widgets.empty()) return;
  QLayout* layout = parent->layout();
  // Pausing needs a layout that is enabled now; otherwise there is nothing to turn back on
  // afterwards.
  const bool pause = layout && layout->isEnabled();
  if (pause) layout->setEnabled(false);
  for (QWidget* w : widgets) w->show();
  // Without a paused layout each show has already laid itself out.
  if (!pause) return;
  layout->setEnabled(true);
  // The paused layout skipped the work that each show would have started, so it is done once here,
  // from the parent up to its window, stopping at the first hidden widget or one without a layout.
  for (QWidget* w = parent; w && w->isVisible() && w->layout(); w = w->parentWidget()) {
    w->layout()->activate();
    if (w->isWindow()) break;
  }
}

// A scroll area holds its content directly, so the content is taken out of it; a parent with
// neither a scroll area nor a layout is left as it is.
void detach(QWidget* parent, QWidget* child) {
  if (auto* scroll = dynamic_cast<ScrollArea*>(parent))
    scroll->takeWidget();
  else if (QLayout* l = parent->layout())
    l->removeWidget(child);
}

}  // namespace

// The lazy lists get this reconciler as their CellMaker, so that they call back into build, patch,
// reuse and retire for their cells.
QWidget* Reconciler::make_widget(const Node& n) {
  switch (n.kind) {
    case Kind::LazyColumn:
    case Kind::LazyGrid:
      return new LazyRows(this);
    case Kind::LazyRow:
      return new LazyStrip(this);
    default:
      return create_widget(n.kind, n, sink_);
  }
}

// Any new widget is outside the tab chain, hence rebuilt_; apply with no old node sets every
// property and builds every child.
std::unique_ptr<Mounted> Reconciler::build(const NodePtr& node) {
  rebuilt_ = true;
  auto m = std::make_unique<Mounted>();
  m->widget = make_widget(*node);
  m->node = node;
  apply(*m, nullptr, *node);
  return m;
}

bool Reconciler::patch(Mounted& m, const NodePtr& next) {
  // The same shared node means the same view, so nothing can differ.
  if (m.node == next) return true;
  // The old widget may have sent the signal behind this redraw, so it is retired, hidden and
  // deleted later, not now; returning false tells the caller to put m.widget where the old one
  // was.
  if (!same_shape(*m.node, *next)) {
    retire(m);
    m.widget->hide();
    m.widget->deleteLater();
    m.children.clear();
    m.spares.clear();
    m.sized = false;
    rebuilt_ = true;
    m.widget = make_widget(*next);
    m.node = next;
    apply(m, nullptr, *next);
    return false;
  }
  // The old node is kept alive until apply has compared it with the next one.
  NodePtr old = std::exchange(m.node, next);
  apply(m, old.get(), *next);
  return true;
}

// After this, the signals of any widget in the subtree, spares included, send nothing.
void Reconciler::retire(Mounted& m) {
  switch (m.node->kind) {
    case Kind::LazyColumn:
    case Kind::LazyGrid:
      static_cast<LazyRows*>(m.widget)->retire();
      break;
    case Kind::LazyRow:
      static_cast<LazyStrip*>(m.widget)->retire();
      break;
    default:
      set_node(m.node->kind, m.widget, nullptr);
      break;
  }
  for (auto& c : m.children) retire(*c);
  for (auto& c : m.spares) retire(*c);
}

void Reconciler::drop_child(Mounted& parent, std::unique_ptr<Mounted> child) {
  // A hidden child was detached when it was hidden, so only a shown child is detached here.
  if (!child->hidden) detach(parent.widget, child->widget);
  child->widget->hide();
  child->hidden = true;
  if (is_list(parent.node->kind)) {
    parent.spares.push_back(std::move(child));
    return;
  }
  retire(*child);
  child->widget->deleteLater();
}

std::unique_ptr<Mounted> Reconciler::reuse(std::unique_ptr<Mounted> m, const NodePtr& next) {
  NodePtr old = std::exchange(m->node, next);
  apply(*m, old.get(), *next);
  // A stretch of -1 matches no computed stretch, so place_children sets the stretch and alignment
  // again and a stacked layout restacks.
  m->stretch = -1;
  rebuilt_ = true;  // it rejoins the focus chain where it now sits
  return m;
}

namespace {
// The children that have widgets: a lazy column's or grid's are the cells it shows now.
template <class Visit>
bool any_child(const Mounted& m, const Visit& visit) {
  // Visiting stops at the first child for which visit returns true.
  if (m.node && (m.node->kind == Kind::LazyColumn || m.node->kind == Kind::LazyGrid)) {
    for (const Mounted* c : static_cast<LazyRows*>(m.widget)->realised())
      if (visit(*c)) return true;
    return false;
  }
  if (m.node && m.node->kind == Kind::LazyRow) {
    for (const Mounted* c : static_cast<LazyStrip*>(m.widget)->realised())
      if (visit(*c)) return true;
    return false;
  }
  for (const auto& c : m.children)
    if (visit(*c)) return true;
  return false;
}

void focusable_in_order(const Mounted& m, std::vector<QWidget*>& out) {
  // Pre-order: a widget comes before its children, and only widgets that take Tab focus are
  // listed.
  if (m.widget->focusPolicy() & Qt::TabFocus) out.push_back(m.widget);
  any_child(m, [&](const Mounted& c) {
    focusable_in_order(c, out);
    return false;
  });
}
}  // namespace

void Reconciler::order_focus_chain(const Mounted& root) {
  std::vector<QWidget*> chain;
  focusable_in_order(root, chain);
  // Each pair is linked in turn; with fewer than two widgets nothing changes.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QWidget* Reconciler::find_by_id(const Mounted& m, std::string_view id) {
  // The first match in pre-order wins; any_child stops the search there.
  if (m.node && m.node->id == id) return m.widget;
  QWidget* found = nullptr;
  any_child(m, [&](const Mounted& c) { return (found = find_by_id(c, id)) != nullptr; });
  return found;
}

void Reconciler::apply(Mounted& m, const Node* old, const Node& n) {
  QWidget* w = m.widget;
  // The node is set first, so that the widget's signals already refer to the next node.
  set_node(n.kind, w, m.node);
  apply_size(m, old, n);
  // A lazy list shows its rows from the node itself and has no mounted children to patch here.
  if (n.kind == Kind::LazyColumn || n.kind == Kind::LazyGrid) {
    apply_properties(w, old, n);
    static_cast<LazyRows*>(w)->show_rows(m.node);
    return;
  }
  if (n.kind == Kind::LazyRow) {
    apply_properties(w, old, n);
    static_cast<LazyStrip*>(w)->show_rows(m.node);
    return;
  }
  // Children are patched only when apply_properties returns true.
  if (apply_properties(w, old, n)) patch_children(m, old, n);
}

void Reconciler::patch_children(Mounted& m, const Node* old, const Node& next) {
  // A first build has no old node, so it always goes by position.
  if (old && keyed_children(next)) {
    patch_keyed(m, next);
    return;
  }
  auto& kids = m.children;
  const auto& wanted = next.children;
  // On a first build every child is new, so every stretch must be computed.
  bool moved = !old;
  const bool list = is_list(next.kind);
  std::vector<Mounted*> to_show;
  for (std::size_t i = 0; i < std::min(kids.size(), wanted.size()); ++i) {
    QWidget* before = kids[i]->widget;
    // The common prefix is patched in place: with 5 mounted and 3 wanted, indices 0 to 2 are
    // patched here.
    if (!patch(*kids[i], wanted[i])) {
      // patch() built a fresh widget; put it where the old one sat.
      detach(m.widget, before);
      kids[i]->stretch = -1;
      moved = true;
      if (list) to_show.push_back(kids[i].get());
    }
  }
  // Dropped from the back: with 5 mounted and 3 wanted, row 4 goes and then row 3, so row 3 is the
  // last spare.
  while (kids.size() > wanted.size()) {
    std::unique_ptr<Mounted> gone = std::move(kids.back());
    kids.pop_back();
    drop_child(m, std::move(gone));
    moved = true;
  }
  // The spare dropped last is the one that sat at the first position to fill again.
  for (std::size_t i = kids.size(); i < wanted.size(); ++i) {
    auto& spares = m.spares;
    // A spare of another shape is left where it is and a new widget is built instead.
    if (!spares.empty() && same_shape(*spares.back()->node, *wanted[i])) {
      kids.push_back(reuse(std::move(spares.back()), wanted[i]));
      spares.pop_back();
    } else {
      kids.push_back(build(wanted[i]));
    }
    // A list's new and reused rows are shown together in show_new.
    if (list) to_show.push_back(kids.back().get());
    moved = true;
  }
  if (moved || !old || old->align_x != next.align_x || old->align_y != next.align_y)
    for (auto& k : kids) k->stretch = -1;
  place_children(m, old, next);
  show_new(m, to_show);
}

void Reconciler::patch_keyed(Mounted& m, const Node& next) {
  const auto& wanted = next.children;
  // Shown children first, so that a row no longer wanted is reused before a hidden one.
  std::vector<std::unique_ptr<Mounted>> pool;
  // When two pooled rows share an id, emplace keeps the first of them, which is a shown row.
  pool.reserve(m.children.size() + m.spares.size());
  for (auto& k : m.children) pool.push_back(std::move(k));
  for (auto& k : m.spares) pool.push_back(std::move(k));
  m.children.clear();
  m.spares.clear();

  std::vector<std::unique_ptr<Mounted>> kids(wanted.size());
  {
    // Views of the ids of nodes that stay alive until the matching is done.
    std::unordered_map<std::string_view, std::size_t> by_id;
    by_id.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) by_id.emplace(pool[i]->node->id, i);
    for (std::size_t j = 0; j < wanted.size(); ++j) {
      auto it = by_id.find(wanted[j]->id);
      if (it == by_id.end()) continue;
      auto& candidate = pool[it->second];
      if (!candidate) continue;
      if (same_shape(*candidate->node, *wanted[j])) {
        kids[j] = std::move(candidate);
      } else {
        // Its id is wanted for another kind of widget: replaced, not a spare.
        if (!candidate->hidden) detach(m.widget, candidate->widget);
        retire(*candidate);
        candidate->widget->hide();
        candidate->widget->deleteLater();
        candidate.reset();
      }
    }
  }
  std::vector<Mounted*> to_show;
  std::size_t first_left = 0;
  // Rows with a matching id are patched; any other wanted row takes the first remaining pooled row
  // of the same widget kind, or else a newly built one, and first_left skips the slots already
  // emptied.
  for (std::size_t j = 0; j < wanted.size(); ++j) {
    if (kids[j]) {
      patch(*kids[j], wanted[j]);
    } else {
      while (first_left < pool.size() && !pool[first_left]) ++first_left;
      std::size_t i = first_left;
      while (i < pool.size() && !(pool[i] && same_widget_kind(*pool[i]->node, *wanted[j]))) ++i;
      kids[j] = i < pool.size() ? reuse(std::move(pool[i]), wanted[j]) : build(wanted[j]);
    }
    // A reused spare is hidden and a newly built widget is not yet a child of this one; both need
    // showing.
    if (kids[j]->hidden || kids[j]->widget->parentWidget() != m.widget)
      to_show.push_back(kids[j].get());
  }
  // Rows nobody took are dropped, and since keyed children only come from lists they become
  // spares.
  for (auto& left : pool)
    if (left) drop_child(m, std::move(left));
  m.children = std::move(kids);
  place_children(m, nullptr, next);
  show_new(m, to_show);
}

void Reconciler::show_new(Mounted& m, const std::vector<Mounted*>& shown) {
  // A new widget in a hidden parent shows with it; a spare was hidden and must be shown.
  const bool visible = m.widget->isVisible();
  std::vector<QWidget*> widgets;
  for (Mounted* k : shown) {
    // In a hidden parent a newly built child shows along with the parent, but a spare stays hidden
    // unless it is shown here.
    if (visible || k->hidden) widgets.push_back(k->widget);
    if (k->hidden) rebuilt_ = true;  // back in the focus chain, where it now sits
    k->hidden = false;
  }
  show_all(m.widget, widgets);
}

void Reconciler::place_children(Mounted& m, const Node*, const Node& n) {
  QWidget* w = m.widget;
  // A scroll area shows only its first child.
  if (n.kind == Kind::Scrollable) {
    auto* scroll = static_cast<ScrollArea*>(w);
    if (!m.children.empty() && scroll->widget() != m.children[0]->widget)
      scroll->set_content(m.children[0]->widget);
    return;
  }
  // New cells are parented and shown here, and the grid is given the full list of cells in order.
  if (n.kind == Kind::Grid) {
    std::vector<QWidget*> cells;
    for (auto& k : m.children) {
      if (k->widget->parentWidget() != w) {
        k->widget->setParent(w);
        k->widget->show();
      }
      cells.push_back(k->widget);
    }
    static_cast<GridBox*>(w)->set_cells(std::move(cells));
    return;
  }
  QLayout* layout = w->layout();
  if (!layout) return;
  if (auto* stack = dynamic_cast<QStackedLayout*>(layout)) {
    bool restack = false;
    for (std::size_t i = 0; i < m.children.size(); ++i) {
      // A child of stretch -1 is new, reused or moved, so the whole stack is raised again in order
      // and its last child becomes current; stretch 0 then marks the child as placed.
      if (m.children[i]->stretch == -1) restack = true;
      if (stack->indexOf(m.children[i]->widget) < 0)
        stack->insertWidget(int(i), m.children[i]->widget);
      m.children[i]->stretch = 0;
    }
    if (restack) {
      for (auto& k : m.children) k->widget->raise();
      if (!m.children.empty()) stack->setCurrentWidget(m.children.back()->widget);
    }
    return;
  }
  auto* box = static_cast<QBoxLayout*>(layout);
  // Only a row lays out horizontally; any other box counts as a column.
  bool column = n.kind != Kind::Row;
  for (std::size_t i = 0; i < m.children.size(); ++i) {
    Mounted& k = *m.children[i];
    Length main = column ? k.height : k.width, cross = column ? k.width : k.height;
    // A fill length gives its value as the stretch, at least 1: fill 0 gives 1 and fill 3 gives 3;
    // any other length gives 0.
    int stretch = main.is_fill() ? std::max(1, int(main.value)) : 0;
    Qt::Alignment align;
    if (n.kind == Kind::Column) {
      // Alignment applies only on the cross axis, and only when the child does not fill it.
      if (!cross.is_fill()) align = h_align(n.align_x);
    } else if (n.kind == Kind::Row) {
      if (!cross.is_fill()) align = v_align(n.align_y);
    } else if (n.kind == Kind::Container || n.kind == Kind::Button) {
      if (!k.width.is_fill()) align |= h_align(n.align_x);
      if (!k.height.is_fill()) align |= v_align(n.align_y);
    }
    QLayoutItem* there = box->itemAt(int(i));
    // A widget that sits elsewhere in the box is taken out and inserted at i; one already at i is
    // only updated when its stretch or alignment changed.
    if (!there || there->widget() != k.widget) {
      if (box->indexOf(k.widget) >= 0) {
        box->removeWidget(k.widget);
        rebuilt_ = true;  // moved: the focus chain follows
      }
      box->insertWidget(int(i), k.widget, stretch, align);
    } else if (k.stretch != stretch || k.alignment != align) {
      box->setStretch(int(i), stretch);
      box->setAlignment(k.widget, align);
    }
    k.stretch = stretch;
    k.alignment = align;
  }
}

}  // namespace ui::qt
