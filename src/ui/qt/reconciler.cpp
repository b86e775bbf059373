#include "ui/qt/reconciler.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedLayout>
#include <QTimer>

#include "ui/qt/lazy_column.h"

namespace ui::qt {

namespace {

QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A button that shows a plain label draws it itself, centred; a wide one whose label keeps
// to the start holds the label as a child instead.
bool is_label_button(const Node& n) {
  if (n.kind != Kind::Button || n.children.size() != 1 || n.children[0]->kind != Kind::Text)
    return false;
  return !n.width.is_fill() || n.children[0]->align_x == Align::Center;
}

bool holds_children(Kind k) {
  switch (k) {
    case Kind::Column:
    case Kind::Row:
    case Kind::Container:
    case Kind::Opaque:
    case Kind::MouseArea:
    case Kind::Stack:
      return true;
    default:
      return false;
  }
}

// A shrinking container with a filling child fills too, as the child asks for the room.
Length effective(const Node& n, Length Node::*axis) {
  Length own = n.*axis;
  if (own != Shrink) return own;
  bool adopts = holds_children(n.kind) || n.kind == Kind::Button;
  if (!adopts) return own;
  for (const NodePtr& c : n.children)
    if (effective(*c, axis).is_fill()) return Fill;
  return own;
}

Qt::Alignment h_align(Align a) {
  switch (a) {
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::End:
      return Qt::AlignRight;
    case Align::Start:
      break;
  }
  return Qt::AlignLeft;
}
Qt::Alignment v_align(Align a) {
  switch (a) {
    case Align::Center:
      return Qt::AlignVCenter;
    case Align::End:
      return Qt::AlignBottom;
    case Align::Start:
      break;
  }
  return Qt::AlignTop;
}

QFont font_of(const Node& n) {
  QFont f = QApplication::font();
  if (!n.font.is_default()) f.setFamilies({qs(n.font.family)});
  if (n.text_size) f.setPixelSize(std::max(1, int(std::lround(*n.text_size))));
  return f;
}

void apply_font(QWidget* w, const Node* old, const Node& next) {
  if (old ? (old->font == next.font && old->text_size == next.text_size)
          : (next.font.is_default() && !next.text_size))
    return;
  w->setFont(font_of(next));
}

void apply_color(QWidget* w, const Node* old, const Node& next) {
  if (old ? old->color == next.color : !next.color) return;
  if (!next.color) {
    w->setPalette(QPalette());
    return;
  }
  QPalette p = w->palette();
  QColor c = QColor::fromRgbF(next.color->r, next.color->g, next.color->b, next.color->a);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, c);
  w->setPalette(p);
}

QSizePolicy::Policy policy_of(Length l) {
  switch (l.mode) {
    case Length::Mode::Fixed:
      return QSizePolicy::Fixed;
    case Length::Mode::Fill:
      return QSizePolicy::Expanding;
    case Length::Mode::Shrink:
      break;
  }
  return QSizePolicy::Maximum;
}

void apply_size(Mounted& m, const Node* old, const Node& next) {
  Length w = effective(next, &Node::width), h = effective(next, &Node::height);
  bool max_changed = !old || old->max_width != next.max_width || old->min_height != next.min_height;
  if (m.sized && w == m.width && h == m.height && !max_changed) return;
  QWidget* widget = m.widget;
  if (w.is_fixed()) {
    widget->setFixedWidth(int(w.value));
  } else {
    widget->setMinimumWidth(0);
    widget->setMaximumWidth(next.max_width ? int(*next.max_width) : QWIDGETSIZE_MAX);
  }
  if (h.is_fixed() && next.min_height && *next.min_height < h.value) {
    widget->setMinimumHeight(int(*next.min_height));
    widget->setMaximumHeight(int(h.value));
  } else if (h.is_fixed()) {
    widget->setFixedHeight(int(h.value));
  } else {
    widget->setMinimumHeight(next.min_height ? int(*next.min_height) : 0);
    widget->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  QSizePolicy p = widget->sizePolicy();
  p.setHorizontalPolicy(policy_of(w));
  p.setVerticalPolicy(widget->minimumHeight() < widget->maximumHeight() && h.is_fixed()
                          ? QSizePolicy::Maximum
                          : policy_of(h));
  widget->setSizePolicy(p);
  m.width = w;
  m.height = h;
  m.sized = true;
}

QMargins margins_of(Padding p) {
  return QMargins(int(p.left), int(p.top), int(p.right), int(p.bottom));
}

// Once the layouts it changes have settled, so that it is where it will be shown.
void reveal_when_laid_out(QWidget* w) {
  QTimer::singleShot(0, w, [w] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    bring_into_view(w);
  });
}

void set_png(QLabel* label, const Node* old, const Node& next) {
  bool same = old && (old->png == next.png || (old->png && next.png && *old->png == *next.png));
  if (same) return;
  QPixmap pix;
  if (next.png) pix.loadFromData(next.png->data(), uint(next.png->size()), "PNG");
  label->setPixmap(pix);
}

// By the node's kind: a long list is thousands of widgets, each patched at every redraw.
void set_node(Kind kind, QWidget* w, NodePtr n) {
  switch (kind) {
    case Kind::Button:
      static_cast<Button*>(w)->set_node(std::move(n));
      return;
    case Kind::TextInput:
      static_cast<LineEdit*>(w)->set_node(std::move(n));
      return;
    case Kind::PickList:
      static_cast<PickList*>(w)->set_node(std::move(n));
      return;
    case Kind::LazyColumn:
    case Kind::LazyGrid:
      // Its rows follow the node in apply; only retiring happens here.
      if (!n) static_cast<LazyColumn*>(w)->retire();
      return;
    default:
      if (holds_children(kind)) static_cast<Box*>(w)->set_node(std::move(n));
      return;
  }
}

// The kinds whose children are a list: rows they drop are kept hidden for reuse, and children
// that all carry distinct ids are matched by id.
bool is_list(Kind k) {
  return k == Kind::Column || k == Kind::Row || k == Kind::Grid;
}

bool keyed_children(const Node& n) {
  return is_list(n.kind) && distinct_ids(n.children);
}

// A widget shown in a visible parent lays out the parent and every enclosing layout there and
// then; hundreds shown one by one would lay the list out hundreds of times. With the
// parent's layout paused they are shown first, and laid out once, the way one show would.
void show_all(QWidget* parent, const std::vector<QWidget*>& widgets) {
  if (widgets.empty()) return;
  QLayout* layout = parent->layout();
  const bool pause = layout && layout->isEnabled();
  if (pause) layout->setEnabled(false);
  for (QWidget* w : widgets) w->show();
  if (!pause) return;
  layout->setEnabled(true);
  for (QWidget* w = parent; w && w->isVisible() && w->layout(); w = w->parentWidget()) {
    w->layout()->activate();
    if (w->isWindow()) break;
  }
}

void detach(QWidget* parent, QWidget* child) {
  if (auto* scroll = dynamic_cast<ScrollArea*>(parent))
    scroll->takeWidget();
  else if (QLayout* l = parent->layout())
    l->removeWidget(child);
}

QWidget* create(Kind kind, const Node& n, Reconciler* reconciler, const Sink* sink) {
  switch (kind) {
    case Kind::Text:
      return new Label;
    case Kind::Button: {
      auto* b = new Button(sink);
      if (!is_label_button(n)) new BoxLayout(QBoxLayout::TopToBottom, b);
      return b;
    }
    case Kind::TextInput:
      return new LineEdit(sink);
    case Kind::PickList:
      return new PickList(sink);
    case Kind::Row:
      if (n.flow) {
        auto* b = new Box(kind, sink);
        new FlowLayout(b);
        return b;
      }
      [[fallthrough]];
    case Kind::Column: {
      auto* b = new Box(kind, sink);
      auto* l = new BoxLayout(
          kind == Kind::Column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, b);
      // Children pack at the start unless one of them fills.
      l->setAlignment(kind == Kind::Column ? Qt::AlignTop : Qt::AlignLeft);
      return b;
    }
    case Kind::Container:
    case Kind::Opaque:
    case Kind::MouseArea: {
      auto* b = new Box(kind, sink);
      new BoxLayout(QBoxLayout::TopToBottom, b);
      b->layout()->setContentsMargins(0, 0, 0, 0);
      return b;
    }
    case Kind::Stack: {
      auto* b = new Box(kind, sink);
      auto* l = new QStackedLayout(b);
      l->setStackingMode(QStackedLayout::StackAll);
      return b;
    }
    case Kind::Scrollable:
      return new ScrollArea(n.direction);
    case Kind::Image: {
      auto* l = new QLabel;
      l->setScaledContents(true);
      return l;
    }
    case Kind::Space:
      return new QWidget;
    case Kind::Grid:
      return new GridBox;
    case Kind::LazyColumn:
    case Kind::LazyGrid:
      return new LazyColumn(reconciler);
  }
  return new QWidget;
}

}  // namespace

bool distinct_ids(const std::vector<NodePtr>& nodes) {
  if (nodes.empty()) return false;
  std::unordered_set<std::string_view> seen;
  seen.reserve(nodes.size());
  for (const NodePtr& c : nodes)
    if (c->id.empty() || !seen.insert(c->id).second) return false;
  return true;
}

bool same_widget_kind(const Node& a, const Node& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == Kind::Scrollable) return a.direction == b.direction;
  if (a.kind == Kind::Button) return is_label_button(a) == is_label_button(b);
  if (a.kind == Kind::Row) return a.flow == b.flow;
  return true;
}

bool same_shape(const Node& a, const Node& b) {
  return a.id == b.id && same_widget_kind(a, b);
}

std::unique_ptr<Mounted> Reconciler::build(const NodePtr& node) {
  rebuilt_ = true;
  auto m = std::make_unique<Mounted>();
  m->widget = create(node->kind, *node, this, sink_);
  m->node = node;
  apply(*m, nullptr, *node);
  return m;
}

bool Reconciler::patch(Mounted& m, const NodePtr& next) {
  if (m.node == next) return true;
  if (!same_shape(*m.node, *next)) {
    retire(m);
    m.widget->hide();
    m.widget->deleteLater();
    m.children.clear();
    m.spares.clear();
    m.sized = false;
    rebuilt_ = true;
    m.widget = create(next->kind, *next, this, sink_);
    m.node = next;
    apply(m, nullptr, *next);
    return false;
  }
  NodePtr old = std::exchange(m.node, next);
  apply(m, old.get(), *next);
  return true;
}

void Reconciler::retire(Mounted& m) {
  set_node(m.node->kind, m.widget, nullptr);
  for (auto& c : m.children) retire(*c);
  for (auto& c : m.spares) retire(*c);
}

void Reconciler::drop_child(Mounted& parent, std::unique_ptr<Mounted> child) {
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
  m->stretch = -1;
  rebuilt_ = true;  // it rejoins the focus chain where it now sits
  return m;
}

namespace {
// The children that have widgets: a lazy column's or grid's are the cells it shows now.
template <class Visit>
bool any_child(const Mounted& m, const Visit& visit) {
  if (m.node && (m.node->kind == Kind::LazyColumn || m.node->kind == Kind::LazyGrid)) {
    for (const Mounted* c : static_cast<LazyColumn*>(m.widget)->realised())
      if (visit(*c)) return true;
    return false;
  }
  for (const auto& c : m.children)
    if (visit(*c)) return true;
  return false;
}

void focusable_in_order(const Mounted& m, std::vector<QWidget*>& out) {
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
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QWidget* Reconciler::find_by_id(const Mounted& m, std::string_view id) {
  if (m.node && m.node->id == id) return m.widget;
  QWidget* found = nullptr;
  any_child(m, [&](const Mounted& c) { return (found = find_by_id(c, id)) != nullptr; });
  return found;
}

void Reconciler::apply(Mounted& m, const Node* old, const Node& n) {
  QWidget* w = m.widget;
  set_node(n.kind, w, m.node);
  apply_size(m, old, n);
  if (old ? old->tooltip != n.tooltip : !n.tooltip.empty()) w->setToolTip(qs(n.tooltip));
  auto changed = [&](auto Node::*field) { return !old || old->*field != n.*field; };
  switch (n.kind) {
    case Kind::Text: {
      auto* l = static_cast<QLabel*>(w);
      if (changed(&Node::text)) {
        l->setText(qs(n.text));
        if (n.reveal) reveal_when_laid_out(l);
      }
      if (changed(&Node::wrap)) l->setWordWrap(n.wrap);
      if (changed(&Node::elide)) static_cast<Label*>(l)->set_elide(n.elide);
      if (changed(&Node::align_x) || changed(&Node::align_y))
        l->setAlignment(h_align(n.align_x) | v_align(n.align_y));
      apply_font(w, old, n);
      apply_color(w, old, n);
      return;
    }
    case Kind::Button: {
      auto* b = static_cast<Button*>(w);
      b->setEnabled(n.on_press.has_value());
      b->set_padding(n.padding);
      if (b->label_mode()) {
        const Node& label = *n.children[0];
        const Node* was = old ? old->children[0].get() : nullptr;
        // "&" would mark a mnemonic; the label means it literally.
        if (!was || was->text != label.text) b->setText(qs(label.text).replace('&', "&&"));
        apply_font(w, was, label);
        apply_color(w, was, label);
        return;
      }
      break;
    }
    case Kind::TextInput: {
      auto* e = static_cast<LineEdit*>(w);
      QString value = qs(n.text);
      if (e->text() != value) {
        // Keep the cursor where the user left it when state rewrites the text.
        int at = e->cursorPosition();
        e->setText(value);
        e->setCursorPosition(std::min(at, int(value.size())));
      }
      if (changed(&Node::placeholder)) e->setPlaceholderText(qs(n.placeholder));
      if (changed(&Node::secure))
        e->setEchoMode(n.secure ? QLineEdit::Password : QLineEdit::Normal);
      e->setReadOnly(!n.on_input);
      if (changed(&Node::padding)) e->setTextMargins(margins_of(n.padding));
      apply_font(w, old, n);
      apply_color(w, old, n);
      return;
    }
    case Kind::PickList: {
      auto* p = static_cast<PickList*>(w);
      if (changed(&Node::options)) {
        p->clear();
        for (const auto& o : n.options) p->addItem(qs(o));
      }
      if (changed(&Node::placeholder)) p->setPlaceholderText(qs(n.placeholder));
      p->set_padding(n.padding);
      if (changed(&Node::options) || changed(&Node::selected)) {
        auto it = n.selected ? std::find(n.options.begin(), n.options.end(), *n.selected)
                             : n.options.end();
        p->setCurrentIndex(it == n.options.end() ? -1 : int(it - n.options.begin()));
      }
      apply_font(w, old, n);
      return;
    }
    case Kind::Image:
      set_png(static_cast<QLabel*>(w), old, n);
      return;
    case Kind::Space:
      return;
    case Kind::LazyColumn:
    case Kind::LazyGrid:
      static_cast<LazyColumn*>(w)->show_rows(m.node);
      return;
    case Kind::Scrollable:
    case Kind::Grid:
      break;
    default: {
      auto* b = static_cast<Box*>(w);
      b->set_style(n.style);
      if (changed(&Node::padding)) b->layout()->setContentsMargins(margins_of(n.padding));
      if (auto* box = dynamic_cast<QBoxLayout*>(b->layout()); box && changed(&Node::spacing))
        box->setSpacing(int(n.spacing));
      apply_font(w, old, n);
      break;
    }
  }
  if (n.kind == Kind::Grid)
    static_cast<GridBox*>(w)->set_geometry(n.max_cell_width, n.spacing, n.aspect_ratio);
  patch_children(m, old, n);
}

void Reconciler::patch_children(Mounted& m, const Node* old, const Node& next) {
  if (old && keyed_children(next)) {
    patch_keyed(m, next);
    return;
  }
  auto& kids = m.children;
  const auto& wanted = next.children;
  bool moved = !old;
  const bool list = is_list(next.kind);
  std::vector<Mounted*> to_show;
  for (std::size_t i = 0; i < std::min(kids.size(), wanted.size()); ++i) {
    QWidget* before = kids[i]->widget;
    if (!patch(*kids[i], wanted[i])) {
      // patch() built a fresh widget; put it where the old one sat.
      detach(m.widget, before);
      kids[i]->stretch = -1;
      moved = true;
      if (list) to_show.push_back(kids[i].get());
    }
  }
  while (kids.size() > wanted.size()) {
    std::unique_ptr<Mounted> gone = std::move(kids.back());
    kids.pop_back();
    drop_child(m, std::move(gone));
    moved = true;
  }
  // The spare dropped last is the one that sat at the first position to fill again.
  for (std::size_t i = kids.size(); i < wanted.size(); ++i) {
    auto& spares = m.spares;
    if (!spares.empty() && same_shape(*spares.back()->node, *wanted[i])) {
      kids.push_back(reuse(std::move(spares.back()), wanted[i]));
      spares.pop_back();
    } else {
      kids.push_back(build(wanted[i]));
    }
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
  for (std::size_t j = 0; j < wanted.size(); ++j) {
    if (kids[j]) {
      patch(*kids[j], wanted[j]);
    } else {
      while (first_left < pool.size() && !pool[first_left]) ++first_left;
      std::size_t i = first_left;
      while (i < pool.size() && !(pool[i] && same_widget_kind(*pool[i]->node, *wanted[j]))) ++i;
      kids[j] = i < pool.size() ? reuse(std::move(pool[i]), wanted[j]) : build(wanted[j]);
    }
    if (kids[j]->hidden || kids[j]->widget->parentWidget() != m.widget)
      to_show.push_back(kids[j].get());
  }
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
    if (visible || k->hidden) widgets.push_back(k->widget);
    if (k->hidden) rebuilt_ = true;  // back in the focus chain, where it now sits
    k->hidden = false;
  }
  show_all(m.widget, widgets);
}

void Reconciler::place_children(Mounted& m, const Node*, const Node& n) {
  QWidget* w = m.widget;
  if (n.kind == Kind::Scrollable) {
    auto* scroll = static_cast<ScrollArea*>(w);
    if (!m.children.empty() && scroll->widget() != m.children[0]->widget)
      scroll->setWidget(m.children[0]->widget);
    return;
  }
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
  bool column = n.kind != Kind::Row;
  for (std::size_t i = 0; i < m.children.size(); ++i) {
    Mounted& k = *m.children[i];
    Length main = column ? k.height : k.width, cross = column ? k.width : k.height;
    int stretch = main.is_fill() ? std::max(1, int(main.value)) : 0;
    Qt::Alignment align;
    if (n.kind == Kind::Column) {
      if (!cross.is_fill()) align = h_align(n.align_x);
    } else if (n.kind == Kind::Row) {
      if (!cross.is_fill()) align = v_align(n.align_y);
    } else if (n.kind == Kind::Container || n.kind == Kind::Button) {
      if (!k.width.is_fill()) align |= h_align(n.align_x);
      if (!k.height.is_fill()) align |= v_align(n.align_y);
    }
    QLayoutItem* there = box->itemAt(int(i));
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
