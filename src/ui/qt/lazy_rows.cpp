#include "ui/qt/lazy_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QWindow>

namespace ui::qt {

namespace {

// Before any row was measured: about one line of text with its padding.
constexpr int kFirstGuess = 48;

int height_at(QWidget* w, int width) {
  int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
  if (h < 0) h = w->sizeHint().height();
  return std::clamp(h, w->minimumHeight(), w->maximumHeight());
}

int px(float v) {
  return int(std::lround(v));
}

}  // namespace

LazyRows::LazyRows(CellMaker* cells) : canvas_(new QWidget), pool_(cells, this, canvas_) {
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // focus moves between inputs only
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidget(canvas_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    moved_ = true;
    relayout();
  });
}

LazyRows::~LazyRows() {
  // The scroll bar outlives the rows by a moment in the base class's teardown; a late signal
  // then lays out nothing.
  node_ = nullptr;
}

QSize LazyRows::sizeHint() const {
  QSize hint = QScrollArea::sizeHint();
  if (minimumHeight() > 0) hint.setHeight(minimumHeight());
  return hint;
}

void LazyRows::show_rows(NodePtr node) {
  node_ = std::move(node);
  keyed_ = distinct_ids(node_->children);
  relayout();
}

void LazyRows::retire() {
  for (auto& s : shown_) pool_.retire(*s.cell);
  pool_.retire();
  node_ = nullptr;
}

std::vector<const Mounted*> LazyRows::realised() const {
  std::vector<const Mounted*> out;
  out.reserve(shown_.size());
  for (const auto& s : shown_) out.push_back(s.cell.get());
  return out;
}

void LazyRows::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  relayout();
}

void LazyRows::showEvent(QShowEvent* e) {
  QScrollArea::showEvent(e);
  relayout();
}

std::string LazyRows::key(std::size_t i) const {
  return keyed_ ? node_->children[i]->id : std::to_string(i);
}

int LazyRows::room() const {
  const int with_bar = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
  return std::min(viewport()->width(), with_bar);
}

LazyRows::Across LazyRows::across(int width) const {
  if (node_->kind != Kind::LazyGrid) return {1, float(width), 0};
  const float gap = node_->spacing;
  const int columns = grid_columns(float(width), node_->max_cell_width, gap);
  const float cell = (float(width) - gap * float(columns - 1)) / float(columns);
  const float ratio = node_->aspect_ratio > 0 ? node_->aspect_ratio : 1;
  return {std::size_t(columns), cell, std::max(1, int(cell / ratio))};
}

int LazyRows::guess(std::size_t r) const {
  if (across_.cell_height) return across_.cell_height;
  auto it = heights_.find(key(r));
  if (it != heights_.end()) return it->second;
  return measured_count_ ? int(measured_sum_ / measured_count_) : kFirstGuess;
}

int LazyRows::guessed_top(std::size_t r) const {
  const int gap = px(node_->spacing);
  int y = px(node_->padding.top);
  for (std::size_t j = 0; j < r; ++j) y += guess(j) + gap;
  return y;
}

std::unique_ptr<Mounted> LazyRows::take_cell(std::vector<Shown>& was, std::size_t i) {
  const NodePtr& next = node_->children[i];
  // A measured cell must know its new size before it is measured; a grid sets the size.
  const bool measured = !across_.cell_height;
  auto same = [&](const Shown& s) {
    return s.cell && (keyed_ ? s.cell->node->id == next->id : s.index == i);
  };
  if (auto it = std::ranges::find_if(was, same); it != was.end()) {
    const bool changed = it->cell->node != next;
    if (std::unique_ptr<Mounted> cell = pool_.kept(std::move(it->cell), next)) {
      if (changed && measured) refresh_size_hints(cell->widget);
      return cell;
    }
    moved_ = true;
  }
  if (std::unique_ptr<Mounted> cell = pool_.spare_for(next)) {
    if (measured) refresh_size_hints(cell->widget);
    return cell;
  }
  return pool_.make(next);
}

void LazyRows::follow_mouse() {
  QWindow* window = this->window()->windowHandle();
  if (!window || !underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  const QPoint global = QCursor::pos();
  if (!viewport()->rect().contains(viewport()->mapFromGlobal(global))) return;
  QCoreApplication::postEvent(
      window,
      new QMouseEvent(QEvent::MouseMove, window->mapFromGlobal(QPointF(global)), QPointF(global),
                      Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers()));
}

void LazyRows::relayout() {
  if (laying_out_ || !node_) return;
  laying_out_ = true;
  // Resizing the canvas can move the scroll position, which asks for another pass. A view at
  // its end, scrolled there or pushed there by a shorter canvas, stays at the end while the rows
  // now in view are measured taller than guessed, so that the last row shows whole.
  QScrollBar* bar = verticalScrollBar();
  bool pushed_to_end = bar->value() > 0 && bar->value() == bar->maximum();
  for (int pass = 0; pass < 4; ++pass) {
    const int top = bar->value();
    lay_out_once();
    if (bar->value() != top && bar->value() == bar->maximum()) pushed_to_end = true;
    if (pushed_to_end && bar->value() < bar->maximum()) bar->setValue(bar->maximum());
    if (bar->value() == top) break;
  }
  laying_out_ = false;
  if (std::exchange(moved_, false)) follow_mouse();
}

void LazyRows::lay_out_once() {
  const auto& cells = node_->children;
  const Padding pad = node_->padding;
  const int gap = px(node_->spacing);
  const int left = px(pad.left);
  const int width = std::max(1, room() - left - px(pad.right));
  if (width != measured_width_) {
    heights_.clear();
    measured_sum_ = 0;
    measured_count_ = 0;
    measured_width_ = width;
  }
  across_ = across(width);
  const std::size_t per_row = across_.per_row;
  const std::size_t rows = (cells.size() + per_row - 1) / per_row;
  // Rows measured since, or a new width, move the guessed rows above the first one shown, and
  // a new width can move the first cell shown to another row of a grid; the view moves with
  // them so that what the user looks at stays where it was.
  int shift = 0;
  const bool anchored = anchor_top_ >= 0 && anchor_ < cells.size() && key(anchor_) == anchor_key_;
  const std::size_t anchor_row = anchor_ / per_row;
  if (anchored) shift = guessed_top(anchor_row) - anchor_top_;
  const int top = std::max(0, verticalScrollBar()->value() + shift);
  const int bottom = top + viewport()->height();

  std::vector<Shown> was = std::exchange(shown_, {});
  int y = px(pad.top);
  std::size_t r = 0;
  for (; r < rows; ++r) {
    // A new width forgets the anchor's height; it reached into the view at the old one.
    const bool measured_anchor = anchored && r == anchor_row && !across_.cell_height;
    const int h = measured_anchor ? std::max(guess(r), anchor_height_) : guess(r);
    if (y + h > top) break;
    y += h + gap;
  }
  // One row past the bottom, so that Tab from the last row in view has a row to go to.
  bool past_bottom = false;
  for (; r < rows && !past_bottom; ++r) {
    past_bottom = y >= bottom;
    y += show_row(r, y, left, was) + gap;
  }
  for (; r < rows; ++r) y += guess(r) + gap;
  if (rows) y -= gap;
  for (auto& s : was)
    if (s.cell) {
      pool_.put(std::move(s.cell));
      moved_ = true;
    }
  anchor_top_ = -1;
  if (!shown_.empty()) {
    anchor_ = shown_.front().index;
    anchor_key_ = key(anchor_);
    anchor_top_ = shown_.front().cell->widget->y();
    anchor_height_ = shown_.front().cell->widget->height();
  }
  canvas_->resize(viewport()->width(), y + px(pad.bottom));
  if (shift) verticalScrollBar()->setValue(top);
}

int LazyRows::show_row(std::size_t r, int y, int left, std::vector<Shown>& was) {
  const std::size_t first = r * across_.per_row;
  const std::size_t end = std::min(node_->children.size(), first + across_.per_row);
  const int width = int(across_.cell_width);
  int h = across_.cell_height;
  for (std::size_t i = first; i < end; ++i) {
    std::unique_ptr<Mounted> cell = take_cell(was, i);
    if (!across_.cell_height) {
      h = height_at(cell->widget, width);
      auto [at, fresh] = heights_.try_emplace(key(i), h);
      measured_sum_ += h - (fresh ? 0 : at->second);
      measured_count_ += fresh ? 1 : 0;
      at->second = h;
    }
    const float step = across_.cell_width + node_->spacing;
    cell->widget->setGeometry(left + int(float(i - first) * step), y, width, h);
    if (cell->hidden) {
      cell->widget->show();
      cell->hidden = false;
    }
    shown_.push_back({i, std::move(cell)});
  }
  return h;
}

}  // namespace ui::qt
