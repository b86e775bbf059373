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

#include "embedded.h"
#include "ui/node.h"
#include "ui/qt/reconciler.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/window.h"

namespace ui::qt {

struct Settings {
  float default_text_size = 16;
  // Fonts registered at start-up: Qt resource paths or files.
  std::vector<std::string> fonts = {resources::kUiFontResource, resources::kUiBoldFontResource,
                                    resources::kSymbolsFontResource, resources::kLaoFontResource};
  // The default font's families, first choice first. The later ones supply the glyphs the
  // earlier lack, also for every other family, before the machine's own fonts are tried.
  std::vector<std::string> families = {resources::kUiFamily, resources::kSymbolsFamily};
  bool dark_theme = true;
};

// Why the GUI cannot start, or none. Call before constructing the application: Qt aborts
// the process when no platform plugin can be loaded. It follows QGuiApplication's choice of
// platform (-platform, QT_QPA_PLATFORM with ";" fallbacks, XDG_SESSION_TYPE, else xcb) and
// checks the plugin file and, for xcb and wayland, that a display is named and its local
// socket exists. It opens no connection: a display that refuses us still aborts in Qt.
std::optional<std::string> gui_unavailable(int argc, char** argv);

// Registers a font (resource path or file) and gives the families it holds; empty when it
// did not load. Needs the application.
std::vector<std::string> register_font(const std::string& path);

// Fusion, the dark palette, the fonts and the default font (its families, when they loaded,
// and its text size); gives the font families that loaded (Qt draws missing glyphs silently,
// so callers can check).
std::vector<std::string> apply_settings(QApplication& app, const Settings& settings);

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

  Program program_;
  Sink sink_;
  Reconciler reconciler_;
  std::map<WindowId, std::unique_ptr<Window>> windows_;
  std::deque<ErasedMessage> queue_;
  bool processing_ = false;
  std::shared_ptr<Pool> pool_;
};

// Turns a toolkit key press into the event the key listeners see; none for a press of a
// modifier key alone.
std::optional<KeyEvent> key_event(const QKeyEvent& e, bool captured, WindowId window);

}  // namespace ui::qt
