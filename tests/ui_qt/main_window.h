#pragma once

#include <utility>

#include <QWidget>

#include "app/state.h"
#include "app/windows/windows.h"
#include "application.h"
#include "events.h"
#include "screens/view.h"
#include "ui/qt/program.h"

// The program's main window on a state, at the program's own size, drawn by the program's views;
// `update` stands in for the program's own, by default one that changes nothing.
class MainWindow {
 public:
  using Program = ui::qt::Program<App, Message>;
  explicit MainWindow(
      App app, Program::Update update = [](App&, Message) { return ui::Task<Message>::none(); })
      : id_(app.main_window),
        program_((test_application(), std::move(app)), std::move(update), view, title,
                 [](const App&) { return ui::Subscription<Message>::none(); }) {
    program_.start(id_, window_settings(kMainWindowWidth, kMainWindowHeight),
                   ui::Task<Message>::none());
    settle();
  }
  ~MainWindow() {
    if (QWidget* w = window()) w->close();
  }
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  QWidget* window() { return program_.runtime().window(id_); }

 private:
  ui::WindowId id_;
  Program program_;
};
