#pragma once

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>
#include <QWidget>

#include "app/state.h"
#include "app/update.h"
#include "app/windows.h"
#include "application.h"
#include "screens/view.h"
#include "ui/qt/program.h"

// Pictures of the main window for a person to look at.
namespace pictures {

// The folder named by QV_SCREENSHOT_DIR; none when the pictures are not wanted.
inline std::optional<std::string> folder() {
  const char* out = getenv("QV_SCREENSHOT_DIR");
  if (!out) return std::nullopt;
  return std::string(out);
}

// Lets the window lay out and paint before it is grabbed.
inline void let_it_paint(std::chrono::milliseconds time = std::chrono::milliseconds(400)) {
  const auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Opens the main window on `app`, lets it lay out and paint, and saves it as a PNG; `arrange`,
// when given, first does what a user would before looking, such as scrolling. The window's size
// is returned, so that a caller can check nothing grew it.
inline QSize save(const App& app, const std::string& path,
                  const std::function<void(QWidget*)>& arrange = {}) {
  application();
  const ui::WindowId id = app.main_window;
  ui::qt::Program<App, Message> program(app, update, view, title, subscription);
  program.start(id, window_settings(kMainWindowWidth, kMainWindowHeight),
                ui::Task<Message>::none());
  QWidget* main = program.runtime().window(id);
  if (!main) return {};
  let_it_paint();
  if (arrange) {
    arrange(main);
    let_it_paint();
  }
  const QSize size = main->size();
  if (!main->grab().save(QString::fromStdString(path))) return {};
  main->close();
  return size;
}

}  // namespace pictures
