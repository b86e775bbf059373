#pragma once

#include <any>
#include <cassert>
#include <optional>
#include <string>
#include <utility>

#include "ui/element.h"
#include "ui/qt/platform.h"
#include "ui/qt/runtime.h"
#include "ui/qt/theme.h"
#include "ui/subscription.h"
#include "ui/task.h"

namespace ui::qt {

// A program over the runtime: one state, its update, view, title and subscription.
template <class State, class Msg>
class Program {
 public:
  using Update = std::function<Task<Msg>(State&, Msg)>;
  using View = std::function<Element<Msg>(const State&, WindowId)>;
  using Title = std::function<std::string(const State&, WindowId)>;
  using Subscribe = std::function<Subscription<Msg>(const State&)>;

  Program(State initial, Update update, View view, Title title, Subscribe subscription)
      : state_(std::move(initial)),
        update_(std::move(update)),
        view_(std::move(view)),
        title_(std::move(title)),
        subscription_(std::move(subscription)),
        runtime_(Runtime::Program{
            [this](ErasedMessage m) {
              std::optional<Msg> message = take<Msg>(std::move(m));
              assert(message && "a message of another program");
              if (!message) return std::vector<Operation>{};
              return update_(state_, std::move(*message)).operations();
            },
            [this](WindowId w) { return view_(std::as_const(state_), w).share(); },
            [this](WindowId w) { return title_(std::as_const(state_), w); },
            [this] { return subscription_(std::as_const(state_)).listeners(); },
        }) {}

  // Opens the main window under the id the state already holds, then runs the boot task.
  void start(WindowId main, WindowSettings main_window, Task<Msg> boot) {
    runtime_.run(open_window<Msg>(main, std::move(main_window)).operations());
    runtime_.run(boot.operations());
  }
  void send(Msg m) { runtime_.dispatch(ErasedMessage(std::move(m))); }

  const State& state() const { return state_; }
  Runtime& runtime() { return runtime_; }

 private:
  State state_;
  Update update_;
  View view_;
  Title title_;
  Subscribe subscription_;
  Runtime runtime_;
};

// The whole program: application, theme and fonts, the main window, the event loop.
//   if (auto error = ui::qt::gui_unavailable(argc, argv)) { print "Error: {}"; return 1; }
//   return ui::qt::run(argc, argv, ui::qt::Settings{}, std::move(state), update, view, title,
//                      subscription, boot_task, state.main_window, main_window_settings);
template <class State, class Msg>
int run(int argc, char** argv, const Settings& settings, State initial,
        typename Program<State, Msg>::Update update, typename Program<State, Msg>::View view,
        typename Program<State, Msg>::Title title,
        typename Program<State, Msg>::Subscribe subscription, Task<Msg> boot, WindowId main,
        WindowSettings main_window) {
  Application app(argc, argv);
  apply_settings(app, settings);
  QApplication::setQuitOnLastWindowClosed(false);
  Program<State, Msg> program(std::move(initial), std::move(update), std::move(view),
                              std::move(title), std::move(subscription));
  program.start(main, std::move(main_window), std::move(boot));
  return app.exec();
}

}  // namespace ui::qt
