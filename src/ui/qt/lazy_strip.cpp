#include "ui/qt/lazy_strip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

#include "ui/qt/widget_setup.h"

namespace ui::qt {

namespace {

// Before any row was measured: about a card of the register's strip.
constexpr int kFirstGuess = 280;

int px(float v) {
  return int(std::lround(v));
}

int clamped(int v, int least, int most) {
  return std::clamp(v, least, std::max(least, most));
}

std::unique_ptr<Mounted> remeasured(std::unique_ptr<Mounted> cell) {
  refresh_size_hints(cell->widget);
  return cell;
}

}  // namespace

LazyStrip::LazyStrip(CellMaker* cells) : canvas_(new QWidget), pool_(cells, this, canvas_) {
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // focus moves between inputs only
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(canvas_);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
  // The strip's height follows whether the bar shows.
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

LazyStrip::~LazyStrip() {
  // The scroll bar outlives the cells by a moment in the base class's teardown.
  node_ = nullptr;
}

void LazyStrip::show_rows(NodePtr node) {
  node_ = std::move(node);
  relayout();
}

void LazyStrip::retire() {
  for (auto& s : shown_) pool_.retire(*s.cell);
  pool_.retire();
  node_ = nullptr;
}

std::vector<const Mounted*> LazyStrip::realised() const {
  std::vector<const Mounted*> out;
  out.reserve(shown_.size());
  for (const auto& s : shown_) out.push_back(s.cell.get());
  return out;
}

int LazyStrip::strip_height() const {
  const int bar =
      horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->sizeHint().height() : 0;
  const int pad = node_ ? px(node_->padding.top) + px(node_->padding.bottom) : 0;
  return tallest_ + pad + bar;
}

QSize LazyStrip::sizeHint() const {
  return {QScrollArea::sizeHint().width(), strip_height()};
}

QSize LazyStrip::minimumSizeHint() const {
  // A crowded column must not squeeze it: it cannot scroll up and down.
  return {0, strip_height()};
}

void LazyStrip::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  relayout();
}

void LazyStrip::showEvent(QShowEvent* e) {
  QScrollArea::showEvent(e);
  relayout();
}

void LazyStrip::wheelEvent(QWheelEvent* e) {
  // The bar turns an up-and-down wheel into a sideways scroll.
  QCoreApplication::sendEvent(horizontalScrollBar(), e);
}

std::string LazyStrip::key_of(std::size_t i, const Node& row) {
  std::string key = row.id;
  if (key.empty()) key.append(1, '#').append(std::to_string(i));
  return key;
}

int LazyStrip::pitch() const {
  const int guess =
      widths_.empty() ? kFirstGuess : int(width_sum_ / static_cast<long long>(widths_.size()));
  return std::max(1, guess + px(node_->spacing));
}

std::unique_ptr<Mounted> LazyStrip::take_cell(std::vector<Shown>& was, const NodePtr& row,
                                              const std::string& key) {
  auto same = [&](const Shown& s) { return s.cell && s.key == key; };
  if (auto it = std::ranges::find_if(was, same); it != was.end()) {
    // Rows are made afresh for every pass, so any of them may hold other buttons or texts than
    // the cell showed: each is measured anew (a handful are in view).
    if (std::unique_ptr<Mounted> cell = pool_.kept(std::move(it->cell), row))
      return remeasured(std::move(cell));
  }
  if (std::unique_ptr<Mounted> cell = pool_.spare_for(row)) return remeasured(std::move(cell));
  // A cell that showed a row now out of view: the last ones shown go first, as a jump or a row
  // added in front leaves those out.
  for (auto it = was.rbegin(); it != was.rend(); ++it)
    if (it->cell && same_widget_kind(*it->cell->node, *row))
      return remeasured(pool_.reuse(std::exchange(it->cell, nullptr), row));
  return pool_.make(row);
}

void LazyStrip::relayout() {
  if (laying_out_ || !node_) return;
  laying_out_ = true;
  // Resizing the canvas can move the scroll position, which asks for another pass. A strip
  // scrolled to its end stays there while the rows now in view turn out wider than guessed, so
  // that the last row shows whole.
  QScrollBar* bar = horizontalScrollBar();
  const bool at_end = bar->value() > 0 && bar->value() == bar->maximum();
  for (int pass = 0; pass < 4; ++pass) {
    const int left = bar->value();
    lay_out_once();
    if (at_end && bar->value() < bar->maximum()) bar->setValue(bar->maximum());
    if (bar->value() == left) break;
  }
  laying_out_ = false;
}

LazyStrip::Placed LazyStrip::show_row(std::size_t i, std::vector<Shown>& was) {
  NodePtr row = node_->rows->make(i);
  std::string key = key_of(i, *row);
  std::unique_ptr<Mounted> cell = take_cell(was, row, key);
  QWidget* w = cell->widget;
  const QSize hint = w->sizeHint();
  const int width = clamped(hint.width(), w->minimumWidth(), w->maximumWidth());
  auto [at, fresh] = widths_.try_emplace(key, width);
  width_sum_ += width - (fresh ? 0 : at->second);
  at->second = width;
  const int wanted = w->hasHeightForWidth() ? w->heightForWidth(width) : hint.height();
  const int own = clamped(wanted, w->minimumHeight(), w->maximumHeight());
  if (cell->hidden) {
    w->show();
    cell->hidden = false;
  }
  return {Shown{std::move(key), i, std::move(cell)}, width, own, row->height.is_fill()};
}

void LazyStrip::lay_out_once() {
  const std::size_t count = node_->rows ? node_->rows->count : 0;
  const Padding pad = node_->padding;
  const int gap = px(node_->spacing);
  const int step = pitch();
  const int start = px(pad.left);
  QScrollBar* bar = horizontalScrollBar();
  int view_left = bar->value();
  std::vector<Shown> was = std::exchange(shown_, {});
  std::vector<Placed> placed;
  std::size_t i = 0;
  int end = 0;
  int shift = 0;
  if (count && bar->maximum() > 0 && view_left >= bar->maximum()) {
    // At the end the rows are laid out from the last one back, so that it shows whole however
    // far the guesses before it were off.
    const int length =
        std::max(start + int(count) * step - gap + px(pad.right), viewport()->width());
    if (canvas_->width() != length) {
      canvas_->resize(length, viewport()->height());
      bar->setValue(bar->maximum());
      view_left = bar->value();
    }
    int right = length - px(pad.right);
    for (std::size_t j = count; j-- > 0 && right > view_left;) {
      placed.push_back(show_row(j, was));
      placed.back().x = right - placed.back().width;
      right = placed.back().x - gap;
    }
    std::ranges::reverse(placed);
    end = length - px(pad.right);
  } else {
    const int view_right = view_left + viewport()->width();
    // From the row shown first last time, where it was, while it is still that row and near the
    // view: rows measured since then do not move what the user looks at. Else from the guess.
    i = count ? std::min(count - 1, std::size_t(std::max(0, view_left - start) / step)) : 0;
    int x = start + int(i) * step;
    const int reach = viewport()->width();
    if (anchor_index_ < count && anchor_x_ > view_left - reach && anchor_x_ < view_right + reach &&
        key_of(anchor_index_, *node_->rows->make(anchor_index_)) == anchor_key_) {
      i = anchor_index_;
      x = anchor_x_;
    }
    // Back to the first row in view, then on to the last.
    std::size_t first = i;
    int first_x = x;
    while (first > 0 && first_x > view_left) {
      placed.push_back(show_row(--first, was));
      first_x -= placed.back().width + gap;
      placed.back().x = first_x;
    }
    std::ranges::reverse(placed);
    for (; i < count && x < view_right; ++i) {
      placed.push_back(show_row(i, was));
      placed.back().x = x;
      x += placed.back().width + gap;
    }
    // The rows after the last in view take the guessed width; the last row, when shown, ends
    // the strip where it ends.
    end = x - (placed.empty() ? 0 : gap);
    if (i < count) end += int(count - i) * step;
    // The first row begins the strip: what was guessed before it moves the rest, and the view.
    if (first == 0 && first_x != start) {
      shift = start - first_x;
      for (Placed& p : placed) p.x += shift;
      end += shift;
    }
  }
  for (auto& s : was)
    if (s.cell) pool_.put(std::move(s.cell));
  // As in a row: a cell that fills the height gets it, any other its own, placed by align_y.
  const int top = px(pad.top);
  const int room = std::max(1, viewport()->height() - top - px(pad.bottom));
  int tallest = 0;
  for (Placed& p : placed) {
    tallest = std::max(tallest, p.height);
    const int free = p.fills ? 0 : std::max(0, room - p.height);
    const int down = node_->align_y == Align::Center ? free / 2
                     : node_->align_y == Align::End  ? free
                                                     : 0;
    p.shown.cell->widget->setGeometry(p.x, top + down, p.width,
                                      p.fills ? std::max(room, p.height) : p.height);
    shown_.push_back(std::move(p.shown));
  }
  canvas_->resize(std::max(1, end + px(pad.right)), viewport()->height());
  if (shift) bar->setValue(view_left + shift);
  anchor_key_.clear();
  for (const Shown& s : shown_)
    if (s.cell->widget->geometry().right() >= bar->value()) {
      anchor_key_ = s.key;
      anchor_index_ = s.index;
      anchor_x_ = s.cell->widget->x();
      break;
    }
  if (tallest != tallest_) {
    tallest_ = tallest;
    updateGeometry();
  }
}

}  // namespace ui::qt
