#pragma once

#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QWidget>

#include "app/state.h"
#include "app/windows/windows.h"
#include "application.h"
#include "main_program/main_program.h"
#include "temp_folder.h"

// Pictures of the main window for a person to look at.
namespace pictures {

// The folder named by QV_SCREENSHOT_DIR; none when the pictures are not wanted.
inline std::optional<std::string> folder() {
  const char* out = getenv("QV_SCREENSHOT_DIR");
  if (!out) return std::nullopt;
  return std::string(out);
}

// Where a picture test writes: the folder QV_SCREENSHOT_DIR names, for a person to look at, or
// else a folder of its own that goes with it, so that the test's checks run in every run.
class Output {
 public:
  Output() {
    if (auto wanted = folder()) {
      path_ = std::move(*wanted);
      return;
    }
    own_.emplace("qv-pictures");
    path_ = own_->path().string();
  }
  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::optional<TempFolder> own_;
  std::string path_;
};

// Lets the window lay out before it is grabbed, which paints it: the posted layouts, shows and
// deletions, and those they post in turn, however long the machine takes for each.
inline void let_it_paint() {
  for (int round = 0; round < 10; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents(QEventLoop::AllEvents);
  }
}

// The main window open on a state, with no database behind it.
struct Shown {
  explicit Shown(const App& app) : program((application(), app)) {
    program.show(main_window_settings());
    main = program.runtime().window(app.main_window);
    let_it_paint();
  }
  ~Shown() {
    if (main) main->close();
  }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;

  MainProgram program;
  QWidget* main = nullptr;
};

// Opens the main window on `app`, lets it lay out and paint, and saves it as a PNG; `arrange`,
// when given, first does what a user would before looking, such as scrolling. The window's size
// is returned, so that a caller can check nothing grew it.
inline QSize save(const App& app, const std::string& path,
                  const std::function<void(QWidget*)>& arrange = {}) {
  Shown shown(app);
  if (!shown.main) return {};
  if (arrange) {
    arrange(shown.main);
    let_it_paint();
  }
  if (!shown.main->grab().save(QString::fromStdString(path))) return {};
  return shown.main->size();
}

}  // namespace pictures
