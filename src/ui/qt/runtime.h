#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "ui/node.h"
#include "ui/qt/reconciler.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/window.h"

namespace ui::qt {

// The application object: it sees each key press before and after the widgets, which tells
// the runtime whether a widget captured it.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* e) override;

  using KeyObserver = std::function<void(QObject* receiver, const QKeyEvent&, bool captured)>;
  void set_key_observer(KeyObserver f) { observer_ = std::move(f); }
  void key_reached_window() { reached_window_ = true; }

 private:
  KeyObserver observer_;
  int depth_ = 0;
  bool reached_window_ = false;
};

class RootWindow;

// The toolkit side of a program, free of its types: messages, tasks and views arrive
// type-erased. Runs update, tasks and redraws on the main thread.
class Runtime : public QObject {
 public:
  struct Program {
    std::function<std::vector<Operation>(ErasedMessage)> update;
    std::function<NodePtr(WindowId)> view;
    std::function<std::string(WindowId)> title;
    std::function<Listeners()> subscription;
  };

  explicit Runtime(Program program);
  ~Runtime() override;

  void run(std::vector<Operation> ops);
  void dispatch(ErasedMessage m);

  // For tests and the key path.
  QWidget* window(WindowId id) const;
  std::optional<WindowId> window_of(QObject* o) const;
  QWidget* widget_by_id(std::string_view id) const;
  std::vector<WindowId> windows() const;

  void key_pressed(QObject* receiver, const QKeyEvent& e, bool captured);
  void window_closed(WindowId id);

 private:
  struct Window;
  struct Pool;
  void process();
  void redraw();
  void redraw(Window& w);
  void open(const op::OpenWindow& o);
  // The frame the window manager draws around the windows that show; none before the first.
  QMargins known_frame() const;
  void perform(const op::Perform& p);
  void focus_step(bool next);
  // A focus operation: the next or previous control, one by id, or none.
  void move_focus(const Operation& o);

  Program program_;
  Sink sink_;
  Reconciler reconciler_;
  std::map<WindowId, std::unique_ptr<Window>> windows_;
  std::deque<ErasedMessage> queue_;
  bool processing_ = false;
  std::vector<Operation> focus_after_redraw_;
  std::shared_ptr<Pool> pool_;
};

}  // namespace ui::qt
