#pragma once

#include <string>
#include <utility>

#include "application.h"
#include "events.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

// An update for a window whose whole state is the last message it sent.
template <class Msg>
ui::Task<Msg> keep_last(Msg& state, Msg message) {
  state = std::move(message);
  return ui::Task<Msg>::none();
}

// A test program's one window, 640 × 480, opened for a state and settled; each message sent
// is settled too.
template <class State, class Msg>
class OneWindow {
 public:
  using Program = ui::qt::Program<State, Msg>;
  OneWindow(State initial, typename Program::Update update, typename Program::View view)
      : program_((test_application(), std::move(initial)), std::move(update), std::move(view),
                 [](const State&, ui::WindowId) { return std::string("Rows"); },
                 [](const State&) { return ui::Subscription<Msg>::none(); }) {
    program_.start(id_, ui::WindowSettings{640, 480, {}}, ui::Task<Msg>::none());
    window()->activateWindow();
    settle();
  }
  void send(Msg m) {
    program_.send(std::move(m));
    settle();
  }
  QWidget* window() { return program_.runtime().window(id_); }
  template <class W = QWidget>
  W* widget(const std::string& id) {
    return dynamic_cast<W*>(program_.runtime().widget_by_id(id));
  }
  const State& state() const { return program_.state(); }
  ui::qt::Runtime& runtime() { return program_.runtime(); }

 private:
  ui::WindowId id_ = ui::WindowId::unique();
  Program program_;
};
