#include "ui/qt/runtime.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include <QCursor>
#include <QLayout>
#include <QPixmap>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>

#include "ui/qt/containers.h"
#include "ui/qt/keys.h"
#include "ui/qt/root_window.h"

namespace ui::qt {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !observer_ || depth_ > 0)
    return QApplication::notify(receiver, e);
  ++depth_;
  reached_window_ = false;
  bool handled = QApplication::notify(receiver, e);
  --depth_;
  observer_(receiver, *static_cast<QKeyEvent*>(e), !reached_window_);
  return handled;
}

namespace {
// A minimised window is shown again in the state it was minimised from; show() alone leaves it
// an icon.
void bring_to_front(QWidget* w) {
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

struct Runtime::Window {
  WindowId id;
  RootWindow* widget;
  std::unique_ptr<Mounted> tree;
  std::string title;
};

// Lets pool threads post back only while the runtime lives.
struct Runtime::Pool {
  std::mutex mutex;
  Runtime* runtime;
};

Runtime::Runtime(Program program)
    : program_(std::move(program)),
      sink_([this](ErasedMessage m) { dispatch(std::move(m)); }),
      reconciler_(&sink_),
      pool_(std::make_shared<Pool>()) {
  pool_->runtime = this;
  if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance()))
    app->set_key_observer(
        [this](QObject* r, const QKeyEvent& e, bool captured) { key_pressed(r, e, captured); });
}

Runtime::~Runtime() {
  {
    std::lock_guard lock(pool_->mutex);
    pool_->runtime = nullptr;
  }
  if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance()))
    app->set_key_observer({});
  for (auto& [id, w] : windows_) {
    Reconciler::retire(*w->tree);
    w->widget->close_quietly();
    delete w->widget;
  }
}

void Runtime::dispatch(ErasedMessage m) {
  queue_.push_back(std::move(m));
  process();
}

// Messages raised while updating or patching wait in the queue for the loop below.
void Runtime::process() {
  if (processing_) return;
  processing_ = true;
  while (!queue_.empty()) {
    while (!queue_.empty()) {
      ErasedMessage m = std::move(queue_.front());
      queue_.pop_front();
      run(program_.update(std::move(m)));
    }
    redraw();
    for (Operation& o : std::exchange(focus_after_redraw_, {})) move_focus(o);
  }
  processing_ = false;
}

void Runtime::run(std::vector<Operation> ops) {
  for (const Operation& o : ops) {
    std::visit(
        [this, &o](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, op::Perform>) {
            perform(x);
          } else if constexpr (std::is_same_v<T, op::OpenWindow>) {
            open(x);
          } else if constexpr (std::is_same_v<T, op::GainFocus>) {
            if (QWidget* w = window(x.id)) bring_to_front(w);
          } else if constexpr (std::is_same_v<T, op::Exit>) {
            for (auto& [id, w] : windows_) w->widget->close_quietly();
            QCoreApplication::exit(0);
          } else if (processing_) {
            // The update that asks may bring the widget it names: the focus moves once the
            // windows show what the update left.
            focus_after_redraw_.push_back(o);
          } else {
            move_focus(o);
          }
        },
        o);
  }
}

void Runtime::move_focus(const Operation& o) {
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, op::FocusNext>) {
          focus_step(true);
        } else if constexpr (std::is_same_v<T, op::FocusPrevious>) {
          focus_step(false);
        } else if constexpr (std::is_same_v<T, op::FocusId>) {
          if (QWidget* w = widget_by_id(x.id)) w->setFocus(Qt::OtherFocusReason);
        } else if constexpr (std::is_same_v<T, op::ClearFocus>) {
          if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
        }
      },
      o);
}

void Runtime::perform(const op::Perform& p) {
  std::shared_ptr<Pool> pool = pool_;
  QThreadPool::globalInstance()->start([pool, job = p] {
    ErasedMessage m = run_job(job);
    std::lock_guard lock(pool->mutex);
    if (!pool->runtime) return;
    QMetaObject::invokeMethod(
        pool->runtime,
        [rt = pool->runtime, m = std::move(m)]() mutable { rt->dispatch(std::move(m)); },
        Qt::QueuedConnection);
  });
}

void Runtime::open(const op::OpenWindow& o) {
  // Already open (the main window is opened before the boot task asks again): the open is
  // complete, and its task still ends in its message.
  if (windows_.count(o.id)) {
    if (o.on_opened) {
      queue_.push_back(o.on_opened(o.id));
      process();
    }
    return;
  }
  auto* widget = new RootWindow(RootWindow::Listeners{
      // A key no widget took: the application's observer reports it, or else it is reported here.
      [this, id = o.id](const QKeyEvent& e) {
        if (auto* app = dynamic_cast<Application*>(QCoreApplication::instance()))
          app->key_reached_window();
        else if (QWidget* w = window(id))
          key_pressed(w, e, false);
      },
      [this, id = o.id] { window_closed(id); }});
  auto w = std::make_unique<Window>(Window{o.id, widget, nullptr, {}});
  w->widget->setMinimumSize(o.settings.min_width, o.settings.min_height);
  // Placed, as window managers do, on the screen the pointer is on.
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  w->widget->open_within({o.settings.width, o.settings.height},
                         screen ? screen->availableGeometry() : QRect(), known_frame());
  QPixmap icon;
  if (!o.settings.icon_png.empty() &&
      icon.loadFromData(o.settings.icon_png.data(), uint(o.settings.icon_png.size()), "PNG"))
    w->widget->setWindowIcon(QIcon(icon));
  Window& ref = *w;
  windows_.emplace(o.id, std::move(w));
  redraw(ref);
  ref.widget->show();
  if (o.on_opened) queue_.push_back(o.on_opened(o.id));
  process();
}

QMargins Runtime::known_frame() const {
  // One window manager draws every window's frame alike.
  for (const auto& [id, w] : windows_)
    if (w->widget->isVisible())
      if (QMargins frame = frame_of(w->widget); !frame.isNull()) return frame;
  return {};
}

void Runtime::redraw() {
  for (auto& [id, w] : windows_) redraw(*w);
}

void Runtime::redraw(Window& w) {
  std::string title = program_.title(w.id);
  if (title != w.title || w.widget->windowTitle().isEmpty()) {
    w.title = title;
    w.widget->setWindowTitle(QString::fromStdString(title));
  }
  NodePtr next = program_.view(w.id);
  if (!w.tree) {
    w.tree = reconciler_.build(next);
    w.widget->layout()->addWidget(w.tree->widget);
  } else if (QWidget* before = w.tree->widget; !reconciler_.patch(*w.tree, next)) {
    w.widget->layout()->removeWidget(before);
    w.widget->layout()->addWidget(w.tree->widget);
  }
  if (reconciler_.take_rebuilt()) Reconciler::order_focus_chain(*w.tree);
}

void Runtime::focus_step(bool next) {
  QWidget* focused = QApplication::focusWidget();
  QWidget* target = focused ? focused->window() : QApplication::activeWindow();
  RootWindow* chosen = windows_.empty() ? nullptr : windows_.begin()->second->widget;
  for (auto& [id, w] : windows_)
    if (w->widget == target) chosen = w->widget;
  // Rows a lazy list made or reused while scrolling joined the chain where they were.
  if (reconciler_.take_rebuilt())
    for (auto& [id, w] : windows_)
      if (w->tree) Reconciler::order_focus_chain(*w->tree);
  if (chosen) chosen->move_focus(next);
  // The window moves the focus down its chain itself, past the scroll areas that would bring
  // the focused widget into view on a Tab of their own; each one around it is asked here.
  bring_into_view(QApplication::focusWidget());
}

void Runtime::key_pressed(QObject* receiver, const QKeyEvent& e, bool captured) {
  std::optional<WindowId> id = window_of(receiver);
  if (!id) return;
  std::optional<KeyEvent> event = key_event(e, captured, *id);
  if (!event) return;
  for (ErasedMessage& m : program_.subscription().on_key_pressed(*event))
    queue_.push_back(std::move(m));
  process();
}

void Runtime::window_closed(WindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  Reconciler::retire(*it->second->tree);
  it->second->widget->deleteLater();
  windows_.erase(it);
  for (ErasedMessage& m : program_.subscription().on_window_closed(id))
    queue_.push_back(std::move(m));
  process();
}

QWidget* Runtime::window(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second->widget;
}

std::optional<WindowId> Runtime::window_of(QObject* o) const {
  QWidget* top = nullptr;
  if (auto* w = qobject_cast<QWidget*>(o)) top = w->window();
  for (const auto& [id, w] : windows_) {
    if (w->widget == top) return id;
    if (auto* handle = qobject_cast<QWindow*>(o); handle && w->widget->windowHandle() == handle)
      return id;
  }
  return std::nullopt;
}

QWidget* Runtime::widget_by_id(std::string_view id) const {
  for (const auto& [wid, w] : windows_)
    if (QWidget* found = Reconciler::find_by_id(*w->tree, id)) return found;
  return nullptr;
}

std::vector<WindowId> Runtime::windows() const {
  std::vector<WindowId> out;
  for (const auto& [id, w] : windows_) out.push_back(id);
  return out;
}

}  // namespace ui::qt
