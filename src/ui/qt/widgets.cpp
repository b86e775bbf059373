#include "ui/qt/widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWheelEvent>

namespace ui::qt {

namespace {
void send(const Sink* sink, const ErasedMessage& m) {
  if (sink && *sink && m.has_value()) (*sink)(m);
}

bool plain_widget(QWidget* w) {
  if (auto* box = dynamic_cast<Box*>(w)) return box->is_plain();
  // A space, or the viewport of a scroll area, is empty too.
  return typeid(*w) == typeid(QWidget);
}

// `text` broken into lines of at most `width`, at word boundaries where it can be; the last of
// `max_lines` takes the rest of the text, cut short with "…" when it is wider.
QStringList broken_lines(const QString& text, const QFont& font, int width, bool wrap,
                         qsizetype max_lines) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() + 1 >= max_lines) {
      lines.push_back(QFontMetrics(font).elidedText(text.mid(line.textStart()).trimmed(),
                                                    Qt::ElideRight, width));
      break;
    }
    lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

constexpr qsizetype kAllLines = std::numeric_limits<qsizetype>::max();

int lines_height(const QFontMetrics& fm, qsizetype lines) {
  return lines > 0 ? int(lines - 1) * fm.lineSpacing() + fm.height() : 0;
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

const BoxLayout::Heights& BoxLayout::heights(int w) const {
  for (const Heights& h : cache_)
    if (h.width == w) return h;
  // The base's minimum asks this layout's height again: let it reach the base.
  measuring_ = true;
  Heights fresh{w, QBoxLayout::heightForWidth(w), QBoxLayout::minimumHeightForWidth(w)};
  measuring_ = false;
  Heights& slot = cache_[next_];
  next_ = (next_ + 1) % cache_.size();
  slot = fresh;
  return slot;
}

int BoxLayout::heightForWidth(int w) const {
  return measuring_ ? QBoxLayout::heightForWidth(w) : heights(w).height;
}

int BoxLayout::minimumHeightForWidth(int w) const {
  return measuring_ ? QBoxLayout::minimumHeightForWidth(w) : heights(w).minimum;
}

void BoxLayout::invalidate() {
  cache_ = {};
  QBoxLayout::invalidate();
}

namespace {
struct Piece {
  QLayoutItem* item;
  int least, wanted;
  bool grows;
};

int height_at(QLayoutItem* item, int width) {
  const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  return std::max(h, item->minimumSize().height());
}

// The widths of one line's pieces in `room`: their least, then toward what they want, then what
// is left to those that grow.
std::vector<int> line_widths(const std::vector<Piece>& line, int room) {
  std::vector<int> widths;
  int left = room, short_of = 0, growing = 0;
  for (const Piece& p : line) {
    widths.push_back(p.least);
    left -= p.least;
    short_of += p.wanted - p.least;
    growing += p.grows ? 1 : 0;
  }
  if (left <= 0) return widths;
  const int toward = std::min(left, short_of);
  for (std::size_t i = 0; i < line.size() && short_of > 0; ++i)
    widths[i] += int(qint64(toward) * (line[i].wanted - line[i].least) / short_of);
  left -= toward;
  for (std::size_t i = 0; i < line.size() && growing > 0; ++i)
    if (line[i].grows) widths[i] += left / growing;
  return widths;
}
}  // namespace

int FlowLayout::arrange(const QRect& r, bool place) const {
  const QRect room = r.marginsRemoved(contentsMargins());
  const int gap = spacing();
  std::vector<Piece> pieces;
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (item->isEmpty()) continue;
    const int least = std::min(item->minimumSize().width(), room.width());
    pieces.push_back({item, least, std::max(least, item->sizeHint().width()),
                      bool(item->expandingDirections() & Qt::Horizontal)});
  }
  int y = room.top();
  for (std::size_t first = 0; first < pieces.size();) {
    std::size_t end = first + 1;
    int used = pieces[first].least;
    while (end < pieces.size() && used + gap + pieces[end].least <= room.width())
      used += gap + pieces[end++].least;
    const std::vector<Piece> line(pieces.begin() + long(first), pieces.begin() + long(end));
    const std::vector<int> widths = line_widths(line, room.width() - gap * int(line.size() - 1));
    int line_height = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
      line_height = std::max(line_height, height_at(line[i].item, widths[i]));
    if (place) {
      int x = room.left();
      for (std::size_t i = 0; i < line.size(); ++i) {
        QLayoutItem* item = line[i].item;
        const Qt::Alignment v = item->alignment() & Qt::AlignVertical_Mask;
        const int h = v ? std::min(line_height, height_at(item, widths[i])) : line_height;
        const int top = v & Qt::AlignBottom    ? y + line_height - h
                        : v & Qt::AlignVCenter ? y + (line_height - h) / 2
                                               : y;
        item->setGeometry(QRect(x, top, widths[i], h));
        x += widths[i] + gap;
      }
    }
    y += line_height + gap;
    first = end;
  }
  const QMargins m = contentsMargins();
  return (pieces.empty() ? 0 : y - gap - room.top()) + m.top() + m.bottom();
}

void FlowLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  arrange(r, true);
}

int FlowLayout::heightForWidth(int w) const {
  return arrange(QRect(0, 0, w, 0), false);
}

QSize FlowLayout::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* item = itemAt(i);
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  const QMargins m = contentsMargins();
  return {width + spacing() * std::max(0, shown - 1) + m.left() + m.right(),
          height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
  QSize least;
  for (int i = 0; i < count(); ++i)
    if (!itemAt(i)->isEmpty()) least = least.expandedTo(itemAt(i)->minimumSize());
  const QMargins m = contentsMargins();
  return least + QSize(m.left() + m.right(), m.top() + m.bottom());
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
    QWidget* hit = childAt(e->position().toPoint());
    if (hit && !plain_widget(hit)) e->accept();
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

Label::Label() {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

void Label::set_elide(bool on) {
  if (on == elide_) return;
  elide_ = on;
  sizes_.known = false;
  updateGeometry();
  update();
}

bool Label::hasHeightForWidth() const {
  return !elide_ && QLabel::hasHeightForWidth();
}

QRect Label::text_rect() const {
  return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QStringList Label::shown_lines() const {
  if (!elide_) return {text()};
  const QRect room = text_rect();
  const QFontMetrics fm = fontMetrics();
  const qsizetype fit =
      std::max(1, (room.height() - fm.height()) / std::max(1, fm.lineSpacing()) + 1);
  return broken_lines(text(), font(), room.width(), wordWrap(), fit);
}

void Label::paintEvent(QPaintEvent* e) {
  if (!elide_) {
    QLabel::paintEvent(e);
    return;
  }
  const QStringList lines = shown_lines();
  const QFontMetrics fm = fontMetrics();
  const QRect room = text_rect();
  const Qt::Alignment a = alignment();
  int y = room.top();
  if (a & Qt::AlignBottom) y = room.bottom() + 1 - lines_height(fm, lines.size());
  if (a & Qt::AlignVCenter) y += (room.height() - lines_height(fm, lines.size())) / 2;
  QPainter p(this);
  for (const QString& line : lines) {
    style()->drawItemText(&p, QRect(room.left(), y, room.width(), fm.height()),
                          int(a & Qt::AlignHorizontal_Mask) | Qt::AlignTop, palette(), isEnabled(),
                          line, foregroundRole());
    y += fm.lineSpacing();
  }
}

QSize Label::margins_size() const {
  const QMargins m = contentsMargins();
  return {m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin()};
}

QSize Label::minimumSizeHint() const {
  if (!elide_) return QLabel::minimumSizeHint();
  const QFontMetrics fm = fontMetrics();
  return QSize(fm.horizontalAdvance(QChar(0x2026)), fm.height()) + margins_size();
}

Label::Sizes& Label::sizes() const {
  if (sizes_.known && sizes_.wrap == wordWrap() && sizes_.text == text()) return sizes_;
  const QSize extra = margins_size();
  sizes_ = Sizes{};
  sizes_.known = true;
  sizes_.text = text();
  sizes_.wrap = wordWrap();
  sizes_.line = fontMetrics().size(0, sizes_.text) + extra;
  return sizes_;
}

QSize Label::sizeHint() const {
  // QLabel's own hint for wrapping text guesses a narrow width: ask for the whole line, and
  // for the wrapped height once the label has been given less.
  QSize line = sizes().line;
  if (width() > 0 && width() < line.width()) line.setHeight(heightForWidth(width()));
  told_height_ = line.height();
  return line;
}

int Label::heightForWidth(int w) const {
  Sizes& s = sizes();
  for (int i = 0; i < 2; ++i)
    if (s.widths[i] == w) return s.heights[i];
  int h = 0;
  if (elide_) {
    const QSize extra = margins_size();
    const QStringList lines =
        broken_lines(text(), font(), w - extra.width(), wordWrap(), kAllLines);
    h = lines_height(fontMetrics(), lines.size()) + extra.height();
  } else {
    h = QLabel::heightForWidth(w);
  }
  s.widths[s.next] = w;
  s.heights[s.next] = h;
  s.next = 1 - s.next;
  return h;
}

void Label::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
      e->type() == QEvent::ContentsRectChange)
    sizes_.known = false;
  QLabel::changeEvent(e);
}

void Label::resizeEvent(QResizeEvent* e) {
  // The layout sized the label for the height it was last told, perhaps for a new text at the
  // old width; at the new width it may want another.
  const int told = told_height_;
  QLabel::resizeEvent(e);
  if (sizeHint().height() != told) updateGeometry();
}

Button::Button(const Sink* sink) {
  setFocusPolicy(Qt::ClickFocus);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this, sink] {
    if (node_) send(sink, node_->on_press);
  });
}

void Button::set_padding(Padding p) {
  if (p == padding_) return;
  padding_ = p;
  if (layout()) layout()->setContentsMargins(int(p.left), int(p.top), int(p.right), int(p.bottom));
  updateGeometry();
}

QSize Button::sizeHint() const {
  QSize inner = layout() ? layout()->sizeHint()
                         : fontMetrics().size(Qt::TextShowMnemonic, text()) +
                               QSize(int(padding_.left + padding_.right),
                                     int(padding_.top + padding_.bottom));
  return inner + QSize(2, 2);  // the frame: one pixel each side
}

QSize Button::minimumSizeHint() const {
  return sizeHint();
}

namespace {
// What an input holds, in UTF-16 units: QLineEdit's own default.
constexpr int kInputCapacity = 32767;

// An edit that leaves more than an input holds loses the end of what it put in before the
// cursor, cut where a character begins: QLineEdit's own cut could split an emoji.
void keep_to_capacity(QLineEdit* e) {
  QString text = e->text();
  const int excess = int(text.size()) - kInputCapacity;
  if (excess <= 0) return;
  const int end = e->cursorPosition();
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  characters.setPosition(std::max(0, end - excess));
  const int from = characters.isAtBoundary() ? int(characters.position())
                                             : std::max(0, int(characters.toPreviousBoundary()));
  text.remove(from, end - from);
  e->setText(text);
  e->setCursorPosition(from);
}
}  // namespace

LineEdit::LineEdit(const Sink* sink) : sink_(sink) {
  setFocusPolicy(Qt::StrongFocus);
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textEdited, this, [this] {
    keep_to_capacity(this);
    if (node_ && node_->on_input) send(sink_, node_->on_input(text().toStdString()));
  });
}

void LineEdit::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && node_ && node_->on_submit.has_value()) {
    e->accept();
    send(sink_, node_->on_submit);
    return;
  }
  // Without a submit message Enter stays unhandled and reaches the window.
  QLineEdit::keyPressEvent(e);
}

PickList::PickList(const Sink* sink) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QComboBox::activated, this, [this, sink](int i) {
    if (!node_ || !node_->on_select || i < 0 || i >= int(node_->options.size())) return;
    send(sink, node_->on_select(node_->options[std::size_t(i)]));
  });
}

void PickList::set_padding(Padding p) {
  if (p == padding_) return;
  padding_ = p;
  updateGeometry();
  update();
}

QSize PickList::sizeHint() const {
  return QComboBox::sizeHint() +
         QSize(int(padding_.left + padding_.right), int(padding_.top + padding_.bottom));
}

QSize PickList::minimumSizeHint() const {
  return QComboBox::minimumSizeHint() +
         QSize(int(padding_.left + padding_.right), int(padding_.top + padding_.bottom));
}

void PickList::paintEvent(QPaintEvent*) {
  // As QComboBox draws itself, with the text moved in by the left padding.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  option.rect.setLeft(option.rect.left() + int(padding_.left));
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PickList::wheelEvent(QWheelEvent* e) {
  e->ignore();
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
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    const int height =
        std::max(std::min(std::max(wanted, viewport()->height()), most.height()), least.height());
    if (content->size() != QSize(width, height)) content->resize(width, height);
    if (!refit_) break;
  }
  fitting_ = false;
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
