#pragma once

#include <memory>

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/qt/runtime.h"
#include "ui/window.h"

namespace ui::qt {
template <class State, class Msg>
class Program;
}

// The program as main() joins it: the state, its handlers, views, titles and subscriptions on
// the Qt runtime. Joined once, in main_program.cpp, so that a test that runs the program whole
// needs none of them and is not rebuilt when a message changes.
class MainProgram {
 public:
  explicit MainProgram(App initial);
  ~MainProgram();
  MainProgram(const MainProgram&) = delete;
  MainProgram& operator=(const MainProgram&) = delete;

  // Opens the main window under the state's id, then starts the first load as main() does.
  void start(ui::WindowSettings main_window);
  // Opens the main window on the state as it is, with no task behind it.
  void show(ui::WindowSettings main_window);
  void send(Message message);

  const App& state() const;
  ui::qt::Runtime& runtime();

 private:
  std::unique_ptr<ui::qt::Program<App, Message>> program_;
};
