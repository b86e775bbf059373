/*
 * Gives a top-level window a layout that fills it with its content without ever sizing the window,
 * and fits the window to the free area of its screen. open_within stores the wanted size and the
 * free area and resizes using the frame known so far. showEvent and moveEvent call fit_frame,
 * which runs once, as soon as a frame is known: it resizes with that frame and moves the whole
 * frame into the free area. Unhandled keys and user closes go to the listeners, and close_quietly
 * skips the close listener.
 */
#include "ui/qt/root_window.h"

#include <algorithm>
#include <vector>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

#include "ui/window.h"

namespace ui::qt {

namespace {

// The window's size is the user's: its content neither grows it nor keeps it from shrinking.
// The content fills the window and is never made smaller than its minimum, so what does not
// fit is clipped at the window's edge (or scrolls, inside a scrollable) instead of being
// squeezed over itself.
class ClipLayout : public QLayout {
 public:
  explicit ClipLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
  ~ClipLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int i) const override {
    return i >= 0 && i < count() ? items_[size_t(i)] : nullptr;
  }
  QLayoutItem* takeAt(int i) override {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* item = items_[size_t(i)];
    items_.erase(items_.begin() + i);
    return item;
  }
  QSize sizeHint() const override {
    QSize hint;
    // The hint is the largest width and the largest height over all items.
    for (QLayoutItem* item : items_) hint = hint.expandedTo(item->sizeHint());
    return hint;
  }
  // A minimum of zero lets the user shrink the window below its content.
  QSize minimumSize() const override { return {0, 0}; }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  void setGeometry(const QRect& r) override {
    QLayout::setGeometry(r);
    for (QLayoutItem* item : items_)
      item->setGeometry(QRect(r.topLeft(), r.size().expandedTo(item->minimumSize())));
  }

 private:
  std::vector<QLayoutItem*> items_;
};

WindowSize size_of(QSize s) {
  return {s.width(), s.height()};
}

}  // namespace

QMargins frame_of(const QWidget* w) {
  // Before the window manager frames the window both rectangles are the same, so all four margins
  // are zero.
  const QRect inner = w->geometry(), outer = w->frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

RootWindow::RootWindow(Listeners listeners) : listeners_(std::move(listeners)) {
  // Closing only hides the window; deleting it is left to its owner.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The layout is parented to this window, which then owns it.
  new ClipLayout(this);
}

void RootWindow::open_within(QSize wanted, QRect room, QMargins frame) {
  wanted_ = wanted;
  room_ = room;
  fitting_ = true;
  resize(fitted(frame));
}

void RootWindow::close_quietly() {
  quiet_ = true;
  close();
}

void RootWindow::keyPressEvent(QKeyEvent* e) {
  e->accept();
  listeners_.key_unhandled(*e);
}

void RootWindow::closeEvent(QCloseEvent* e) {
  e->accept();
  // quiet_ is set only by close_quietly.
  if (!quiet_) listeners_.closed();
}

void RootWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  fit_frame();
}

void RootWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  fit_frame();
}

QSize RootWindow::fitted(QMargins frame) const {
  const WindowSize s =
      opening_size(size_of(wanted_), size_of(room_.size()),
                   FrameMargins{frame.left(), frame.top(), frame.right(), frame.bottom()});
  return {s.width, s.height};
}

void RootWindow::fit_frame() {
  if (!fitting_ || !isVisible()) return;
  const QMargins frame = frame_of(this);
  // A null frame means the window is not framed yet; a later move tries again.
  if (frame.isNull()) return;
  fitting_ = false;
  const QSize size = fitted(frame);
  if (size != this->size()) resize(size);
  // An empty free area means no screen was found, so the window is only resized.
  if (room_.isEmpty()) return;
  // The whole frame in the free area, its title bar first.
  const QSize outer = size.grownBy(frame);
  QPoint at = frameGeometry().topLeft();
  // The left edge is kept in view first: with a free area from 0 to 1919 and a frame 500 wide at x
  // 1600, x becomes 1420; with a frame wider than the area, x becomes the area's left edge.
  at.setX(std::max(room_.left(), std::min(at.x(), room_.right() + 1 - outer.width())));
  at.setY(std::max(room_.top(), std::min(at.y(), room_.bottom() + 1 - outer.height())));
  if (at != frameGeometry().topLeft()) move(at);
}

}  // namespace ui::qt
