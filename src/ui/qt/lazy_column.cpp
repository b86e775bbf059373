#include "ui/qt/lazy_column.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>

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

// A patch invalidates the layout only of the widget whose text changed; the layouts around it
// keep the old size until posted layout requests run, after the row was measured. Only the
// boxes need telling: a changed leaf already told its own.
void refresh_size_hints(QWidget* row) {
  for (QWidget* w : row->findChildren<QWidget*>())
    if (w->layout()) w->updateGeometry();
}

bool holds_focus(QWidget* row) {
  QWidget* f = row->window()->focusWidget();
  return f && (f == row || row->isAncestorOf(f));
}

}  // namespace

LazyColumn::LazyColumn(Reconciler* reconciler) : reconciler_(reconciler), canvas_(new QWidget) {
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // focus moves between inputs only
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidget(canvas_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
}

LazyColumn::~LazyColumn() {
  // The scroll bar outlives the rows by a moment in the base class's teardown; a late signal
  // then lays out nothing.
  node_ = nullptr;
}

void LazyColumn::show_rows(NodePtr node) {
  node_ = std::move(node);
  keyed_ = distinct_ids(node_->children);
  relayout();
}

void LazyColumn::retire() {
  for (auto& s : shown_) Reconciler::retire(*s.row);
  for (auto& r : spares_) Reconciler::retire(*r);
  node_ = nullptr;
}

std::vector<const Mounted*> LazyColumn::realised() const {
  std::vector<const Mounted*> out;
  out.reserve(shown_.size());
  for (const auto& s : shown_) out.push_back(s.row.get());
  return out;
}

void LazyColumn::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  relayout();
}

void LazyColumn::showEvent(QShowEvent* e) {
  QScrollArea::showEvent(e);
  relayout();
}

std::string LazyColumn::key(std::size_t i) const {
  return keyed_ ? node_->children[i]->id : std::to_string(i);
}

int LazyColumn::guess(std::size_t i) const {
  auto it = heights_.find(key(i));
  if (it != heights_.end()) return it->second;
  return measured_count_ ? int(measured_sum_ / measured_count_) : kFirstGuess;
}

int LazyColumn::guessed_top(std::size_t i) const {
  const int gap = px(node_->spacing);
  int y = px(node_->padding.top);
  for (std::size_t j = 0; j < i; ++j) y += guess(j) + gap;
  return y;
}

std::unique_ptr<Mounted> LazyColumn::take_row(std::vector<Shown>& was, std::size_t i) {
  const NodePtr& next = node_->children[i];
  auto same = [&](const Shown& s) {
    return s.row && (keyed_ ? s.row->node->id == next->id : s.index == i);
  };
  if (auto it = std::ranges::find_if(was, same); it != was.end()) {
    std::unique_ptr<Mounted> row = std::move(it->row);
    if (same_shape(*row->node, *next)) {
      const bool changed = row->node != next;
      reconciler_->patch(*row, next);
      if (changed) refresh_size_hints(row->widget);
      return row;
    }
    to_spares(std::move(row));
  }
  auto fits = [&](const std::unique_ptr<Mounted>& r) { return same_widget_kind(*r->node, *next); };
  if (auto it = std::ranges::find_if(spares_, fits); it != spares_.end()) {
    std::unique_ptr<Mounted> row = std::move(*it);
    spares_.erase(it);
    row = reconciler_->reuse(std::move(row), next);
    refresh_size_hints(row->widget);
    return row;
  }
  std::unique_ptr<Mounted> row = reconciler_->build(next);
  row->widget->setParent(canvas_);
  row->hidden = true;
  return row;
}

void LazyColumn::to_spares(std::unique_ptr<Mounted> row) {
  // A hidden input keeps the keyboard, and as a spare it would type into another item's row.
  if (holds_focus(row->widget)) setFocus(Qt::OtherFocusReason);
  row->widget->hide();
  row->hidden = true;
  spares_.push_back(std::move(row));
}

void LazyColumn::relayout() {
  if (laying_out_ || !node_) return;
  laying_out_ = true;
  // Resizing the canvas can move the scroll position, which asks for another pass. A view the
  // shorter canvas pushed to its end stays at the end while the rows now in view are measured
  // taller than guessed.
  QScrollBar* bar = verticalScrollBar();
  bool pushed_to_end = false;
  for (int pass = 0; pass < 4; ++pass) {
    const int top = bar->value();
    lay_out_once();
    if (bar->value() != top && bar->value() == bar->maximum()) pushed_to_end = true;
    if (pushed_to_end && bar->value() < bar->maximum()) bar->setValue(bar->maximum());
    if (bar->value() == top) break;
  }
  laying_out_ = false;
}

void LazyColumn::lay_out_once() {
  const auto& rows = node_->children;
  const Padding pad = node_->padding;
  const int gap = px(node_->spacing);
  const int left = px(pad.left);
  const int width = std::max(1, viewport()->width() - left - px(pad.right));
  if (width != measured_width_) {
    heights_.clear();
    measured_sum_ = 0;
    measured_count_ = 0;
    measured_width_ = width;
  }
  // Rows measured since, or a new width, move the guessed rows above the first one shown;
  // the view moves with them so that what the user looks at stays where it was.
  int shift = 0;
  const bool anchored = anchor_top_ >= 0 && anchor_ < rows.size() && key(anchor_) == anchor_key_;
  if (anchored) shift = guessed_top(anchor_) - anchor_top_;
  const int top = std::max(0, verticalScrollBar()->value() + shift);
  const int bottom = top + viewport()->height();

  std::vector<Shown> was = std::exchange(shown_, {});
  int y = px(pad.top);
  std::size_t i = 0;
  for (; i < rows.size(); ++i) {
    // A new width forgets the anchor's height; it reached into the view at the old one.
    const int h = anchored && i == anchor_ ? std::max(guess(i), anchor_height_) : guess(i);
    if (y + h > top) break;
    y += h + gap;
  }
  // One row past the bottom, so that Tab from the last row in view has a row to go to.
  bool past_bottom = false;
  for (; i < rows.size() && !past_bottom; ++i) {
    past_bottom = y >= bottom;
    std::unique_ptr<Mounted> row = take_row(was, i);
    const int h = height_at(row->widget, width);
    auto [at, fresh] = heights_.try_emplace(key(i), h);
    measured_sum_ += h - (fresh ? 0 : at->second);
    measured_count_ += fresh ? 1 : 0;
    at->second = h;
    row->widget->setGeometry(left, y, width, h);
    if (row->hidden) {
      row->widget->show();
      row->hidden = false;
    }
    shown_.push_back({i, std::move(row)});
    y += h + gap;
  }
  for (; i < rows.size(); ++i) y += guess(i) + gap;
  if (!rows.empty()) y -= gap;
  for (auto& s : was)
    if (s.row) to_spares(std::move(s.row));
  anchor_top_ = -1;
  if (!shown_.empty()) {
    anchor_ = shown_.front().index;
    anchor_key_ = key(anchor_);
    anchor_top_ = shown_.front().row->widget->y();
    anchor_height_ = shown_.front().row->widget->height();
  }
  canvas_->resize(viewport()->width(), y + px(pad.bottom));
  if (shift) verticalScrollBar()->setValue(top);
}

}  // namespace ui::qt
