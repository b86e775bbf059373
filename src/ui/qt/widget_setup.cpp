#include "ui/qt/widget_setup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedLayout>
#include <QTimer>

#include "ui/qt/mounted.h"
#include "ui/qt/padding.h"
#include "ui/qt/widgets.h"

namespace ui::qt {

namespace {

QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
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

// Start, centre and end on one axis.
Qt::Alignment axis_align(Align a, Qt::Alignment start, Qt::Alignment center, Qt::Alignment end) {
  switch (a) {
    case Align::Center:
      return center;
    case Align::End:
      return end;
    case Align::Start:
      break;
  }
  return start;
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

// A line may break after a hyphen, which would part a minus sign written before "$" from its
// amount: a word joiner, which draws nothing, holds them together.
QString signs_kept(QString text) {
  return text.replace(QStringLiteral("-$"), QStringLiteral("-\u2060$"));
}

// A fixed width is the least the texts to fit get: it grows to the widest of them, measured in
// the font just applied.
void apply_fits(Label* l, const Node* old, const Node& n) {
  const bool was_fitting = old && old->fits;
  if (!n.fits && !was_fitting) return;
  if (!old || old->fits != n.fits) {
    QStringList texts;
    if (n.fits)
      for (const std::string& t : *n.fits) texts.push_back(qs(t));
    l->set_fits(std::move(texts));
  }
  if (n.width.is_fixed()) l->setFixedWidth(std::max(int(n.width.value), l->fit_width()));
}

}  // namespace

bool is_label_button(const Node& n) {
  if (n.kind != Kind::Button || n.children.size() != 1 || n.children[0]->kind != Kind::Text)
    return false;
  return !n.width.is_fill() || n.children[0]->align_x == Align::Center;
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

Qt::Alignment h_align(Align a) {
  return axis_align(a, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight);
}
Qt::Alignment v_align(Align a) {
  return axis_align(a, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom);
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
    default:
      if (holds_children(kind)) static_cast<Box*>(w)->set_node(std::move(n));
      return;
  }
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

QWidget* create_widget(Kind kind, const Node& n, const Sink* sink) {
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
    case Kind::LazyRow:
      return nullptr;
  }
  return new QWidget;
}

bool apply_properties(QWidget* w, const Node* old, const Node& n) {
  if (old ? old->tooltip != n.tooltip : !n.tooltip.empty()) w->setToolTip(qs(n.tooltip));
  auto changed = [&](auto Node::*field) { return !old || old->*field != n.*field; };
  switch (n.kind) {
    case Kind::Text: {
      auto* l = static_cast<QLabel*>(w);
      if (changed(&Node::text)) {
        l->setText(signs_kept(qs(n.text)));
        if (n.reveal) reveal_when_laid_out(l);
      }
      if (changed(&Node::wrap)) l->setWordWrap(n.wrap);
      if (changed(&Node::elide)) static_cast<Label*>(l)->set_elide(n.elide);
      if (changed(&Node::kept_end)) static_cast<Label*>(l)->set_kept_end(qs(n.kept_end));
      if (changed(&Node::align_x) || changed(&Node::align_y))
        l->setAlignment(h_align(n.align_x) | v_align(n.align_y));
      apply_font(w, old, n);
      apply_color(w, old, n);
      apply_fits(static_cast<Label*>(l), old, n);
      return false;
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
        return false;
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
      return false;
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
      return false;
    }
    case Kind::Image:
      set_png(static_cast<QLabel*>(w), old, n);
      return false;
    case Kind::Space:
    case Kind::LazyColumn:
    case Kind::LazyGrid:
    case Kind::LazyRow:
      return false;
    case Kind::Scrollable:
      static_cast<ScrollArea*>(w)->set_fill_view(n.fill_view);
      break;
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
  return true;
}

}  // namespace ui::qt
