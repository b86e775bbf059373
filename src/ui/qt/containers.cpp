#include "ui/qt/containers.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QWheelEvent>

namespace ui::qt {

namespace {
// The least height `w`'s layout can take at `width`.
int least_height(const QWidget* w, int width) {
  const QLayout* l = w->layout();
  const int least =
      l && l->hasHeightForWidth() ? l->minimumHeightForWidth(width) : w->minimumSizeHint().height();
  return std::max(least, w->minimumHeight());
}

// Whether `w` lies in a layer of a stack above its first.
bool over_other_layers(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; w = p, p = p->parentWidget()) {
    const auto* box = dynamic_cast<const Box*>(p);
    if (!box || box->kind() != Kind::Stack) continue;
    if (static_cast<const QStackedLayout*>(box->layout())->indexOf(w) > 0) return true;
  }
  return false;
}

bool plain_widget(QWidget* w) {
  if (auto* box = dynamic_cast<Box*>(w)) return box->is_plain();
  // A space, a scroll area and its viewport are empty too; its bars are not.
  return typeid(*w) == typeid(QWidget) || typeid(*w) == typeid(ScrollArea);
}
}  // namespace

void bring_into_view(QWidget* w) {
  if (!w) return;
  // The whole widget with a little room around it, where the toolkit would settle for a text
  // cursor.
  constexpr int kRoom = 8;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) continue;
    const QPoint centre = w->mapTo(area->widget(), w->rect().center());
    area->ensureVisible(centre.x(), centre.y(), w->width() / 2 + kRoom, w->height() / 2 + kRoom);
  }
}

Box::Box(Kind kind, const Sink* sink) : kind_(kind), sink_(sink) {}

void Box::set_style(ContainerStyle s) {
  if (s == style_) return;
  style_ = s;
  update();
}

bool Box::is_plain() const {
  return style_ == ContainerStyle::Plain && kind_ != Kind::MouseArea;
}

QSize Box::sizeHint() const {
  // The layout hints the height for the width it would like; once the box has been given less,
  // its wrapped texts need the height for that width, or a shrinking box cuts them off.
  QSize s = QWidget::sizeHint();
  if (hasHeightForWidth() && width() > 0 && width() < s.width())
    s.setHeight(heightForWidth(width()));
  return s;
}

void Box::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (e->size().width() != e->oldSize().width() && hasHeightForWidth()) updateGeometry();
}

void Box::paintEvent(QPaintEvent*) {
  if (style_ == ContainerStyle::Plain) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  switch (style_) {
    case ContainerStyle::Backdrop:
      p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.65f));
      return;
    case ContainerStyle::RoundedBox:
      path.addRoundedRect(r, 2, 2);
      p.fillPath(path, palette().color(QPalette::AlternateBase));
      return;
    case ContainerStyle::BorderedBox:
      path.addRoundedRect(r, 5, 5);
      p.fillPath(path, palette().color(QPalette::AlternateBase));
      p.setPen(QPen(palette().color(QPalette::Mid), 1));
      p.drawPath(path);
      return;
    case ContainerStyle::Plain:
      return;
  }
}

void Box::mousePressEvent(QMouseEvent* e) {
  e->ignore();
  if (e->button() != Qt::LeftButton) return;
  if (kind_ == Kind::MouseArea) {
    if (!node_ || !node_->on_press.has_value()) return;
    e->accept();
    send(sink_, node_->on_press);
    return;
  }
  if (kind_ == Kind::Opaque) {
    // A press inside a drawn box stops, also on the room between the parts it holds.
    for (QWidget* w = childAt(e->position().toPoint()); w && w != this; w = w->parentWidget())
      if (!plain_widget(w)) {
        e->accept();
        return;
      }
    return;
  }
  if (kind_ != Kind::Stack || redispatching_) return;
  // Nothing in the top layer took the press: offer it to the layers underneath, top first.
  auto* stack = static_cast<QStackedLayout*>(layout());
  redispatching_ = true;
  setAttribute(Qt::WA_NoMousePropagation, true);
  for (int i = stack->count() - 2; i >= 0 && !e->isAccepted(); --i) {
    QWidget* layer = stack->widget(i);
    QPoint at = layer->mapFrom(this, e->position().toPoint());
    QWidget* target = layer->childAt(at);
    if (!target) target = layer;
    QMouseEvent copy(e->type(), target->mapFrom(layer, at), e->scenePosition(), e->globalPosition(),
                     e->button(), e->buttons(), e->modifiers());
    copy.ignore();
    QApplication::sendEvent(target, &copy);
    if (copy.isAccepted()) e->accept();
  }
  setAttribute(Qt::WA_NoMousePropagation, false);
  redispatching_ = false;
}

GridBox::GridBox() {
  QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
  p.setHeightForWidth(true);
  setSizePolicy(p);
}

void GridBox::set_geometry(float max_cell_width, float spacing, float aspect_ratio) {
  if (max_cell_ == max_cell_width && spacing_ == spacing && aspect_ == aspect_ratio) return;
  max_cell_ = max_cell_width;
  spacing_ = spacing;
  aspect_ = aspect_ratio > 0 ? aspect_ratio : 1;
  updateGeometry();
  relayout();
}

void GridBox::set_cells(std::vector<QWidget*> cells) {
  if (cells == cells_) return;
  cells_ = std::move(cells);
  updateGeometry();
  relayout();
}

int GridBox::rows_for(int columns) const {
  int n = int(cells_.size());
  return (n + columns - 1) / columns;
}

int GridBox::heightForWidth(int w) const {
  int columns = grid_columns(float(w), max_cell_, spacing_);
  float cell_w = (float(w) - spacing_ * float(columns - 1)) / float(columns);
  int rows = rows_for(columns);
  if (rows == 0) return 0;
  return int(std::ceil(float(rows) * cell_w / aspect_ + spacing_ * float(rows - 1)));
}

QSize GridBox::sizeHint() const {
  int w = std::max(width(), int(max_cell_));
  return {w, heightForWidth(w)};
}

QSize GridBox::minimumSizeHint() const {
  return {0, heightForWidth(std::max(1, width()))};
}

void GridBox::resizeEvent(QResizeEvent*) {
  relayout();
}

void GridBox::relayout() {
  int w = std::max(1, width());
  int columns = grid_columns(float(w), max_cell_, spacing_);
  float cell_w = (float(w) - spacing_ * float(columns - 1)) / float(columns);
  float cell_h = cell_w / aspect_;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    int col = int(i) % columns, row = int(i) / columns;
    cells_[i]->setGeometry(int(float(col) * (cell_w + spacing_)),
                           int(float(row) * (cell_h + spacing_)), int(cell_w), int(cell_h));
  }
}

ScrollArea::ScrollArea(Direction d) : vertical_(d == Direction::Vertical) {
  setWidgetResizable(!vertical_);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // focus moves between inputs only
  setHorizontalScrollBarPolicy(vertical_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(vertical_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The bar sits in a container that shows only while the content is wider than the strip.
  if (!vertical_) horizontalScrollBar()->parentWidget()->installEventFilter(this);
}

void ScrollArea::set_fill_view(bool on) {
  if (on == fill_view_) return;
  fill_view_ = on;
  fit_content();
}

int ScrollArea::sideways_height() const {
  const QWidget* bar = horizontalScrollBar()->parentWidget();
  const int bar_height = bar->isHidden() ? 0 : horizontalScrollBar()->sizeHint().height();
  return widget()->sizeHint().height() + bar_height + 2 * frameWidth();
}

void ScrollArea::fit_content() {
  QWidget* content = widget();
  if (!vertical_ || !content) return;
  if (fitting_) {
    // Its resize showed or hid the scroll bar, which resized the viewport: once more after.
    refit_ = true;
    return;
  }
  fitting_ = true;
  for (int round = 0; round < 3; ++round) {
    refit_ = false;
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    const QSize most = content->maximumSize();
    const int width = std::max(std::min(viewport()->width(), most.width()), least.width());
    const int wanted = fill_view_                     ? least_height(content, width)
                       : content->hasHeightForWidth() ? content->heightForWidth(width)
                                                      : content->sizeHint().height();
    const int height =
        std::max(std::min(std::max(wanted, viewport()->height()), most.height()), least.height());
    if (content->size() != QSize(width, height)) content->resize(width, height);
    if (!refit_) break;
  }
  fitting_ = false;
}

void ScrollArea::set_content(QWidget* content) {
  setWidget(content);
  fill_background();
}

void ScrollArea::fill_background() {
  // QScrollArea fills both the viewport and the content it is given.
  const bool fill = !over_other_layers(this);
  viewport()->setAutoFillBackground(fill);
  if (widget()) widget()->setAutoFillBackground(fill);
}

void ScrollArea::showEvent(QShowEvent* e) {
  fill_background();
  QScrollArea::showEvent(e);
}

bool ScrollArea::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Resize) fit_content();
  return QScrollArea::viewportEvent(e);
}

void ScrollArea::wheelEvent(QWheelEvent* e) {
  if (vertical_) {
    QScrollArea::wheelEvent(e);
    return;
  }
  // The bar turns an up-and-down wheel into a sideways scroll, and takes the wheel only when
  // it moved.
  QCoreApplication::sendEvent(horizontalScrollBar(), e);
}

QSize ScrollArea::sizeHint() const {
  QSize hint = QScrollArea::sizeHint();
  // QScrollArea's own would hold the content's present size, as it no longer lays it out.
  if (vertical_ && widget()) {
    const int line = fontMetrics().height();
    const QSize content = widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
    hint = content.boundedTo(QSize(36 * line, 24 * line));
  }
  if (!vertical_ && widget()) hint.setHeight(sideways_height());
  // A vertical scroller given a least height asks for just that and takes more only from free
  // room; otherwise an enclosing scroller would make room for all it holds.
  if (vertical_ && minimumHeight() > 0) hint.setHeight(minimumHeight());
  // One of a fixed height that may give up room asks for all of it.
  if (vertical_ && maximumHeight() < QWIDGETSIZE_MAX) hint.setHeight(maximumHeight());
  return hint;
}

QSize ScrollArea::minimumSizeHint() const {
  QSize least = QScrollArea::minimumSizeHint();
  if (!vertical_ && widget()) least.setHeight(sideways_height());
  return least;
}

bool ScrollArea::eventFilter(QObject* watched, QEvent* e) {
  // The content's height may change with what it holds; the enclosing layout asks again.
  if (!vertical_ && watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
  if (vertical_ && watched == widget() &&
      (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show))
    fit_content();
  // A strip wide enough for its content keeps no room for a bar it does not show.
  if (!vertical_ && watched == horizontalScrollBar()->parentWidget() &&
      (e->type() == QEvent::Show || e->type() == QEvent::Hide))
    updateGeometry();
  return QScrollArea::eventFilter(watched, e);
}

}  // namespace ui::qt
