#pragma once

#include <functional>
#include <utility>

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace ui::qt {

// The frame the window manager draws around `w`; none before it shows.
QMargins frame_of(const QWidget* w);

// A program's top-level window, whose view fills it through a clip layout. It knows nothing of
// the runtime: a key no widget took and the user's close go to its listeners.
class RootWindow : public QWidget {
 public:
  struct Listeners {
    std::function<void(const QKeyEvent&)> key_unhandled;
    std::function<void()> closed;
  };
  explicit RootWindow(Listeners listeners);
  // Sized for the free area of the screen it opens on, with `frame` around it as far as that is
  // known; the window manager draws the main window's frame only once it shows, and the size is
  // chosen again then.
  void open_within(QSize wanted, QRect room, QMargins frame);
  // Tab moves no focus by itself: it reaches the key listeners like any other key.
  void move_focus(bool next) { QWidget::focusNextPrevChild(next); }
  // Closes without telling the listeners.
  void close_quietly();

 protected:
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // The frame is known as the window shows, or once the window manager has put it around the
  // window, which moves it. Without a window manager there is none to allow for.
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  QSize fitted(QMargins frame) const;
  void fit_frame();

  Listeners listeners_;
  bool quiet_ = false;
  QSize wanted_;
  QRect room_;
  bool fitting_ = false;
};

}  // namespace ui::qt
