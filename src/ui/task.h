#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/node.h"
#include "ui/window.h"

namespace ui {

// The operations a task is made of, type-erased so that the toolkit side needs no template.
namespace op {
struct Perform {
  std::function<ErasedMessage()> job;  // runs on a pool thread; ends in exactly one message
  // The task's one message when the job throws, from the exception's text.
  std::function<ErasedMessage(std::string)> on_throw;
  // Work the application goes on without waiting for.
  bool background = false;
};
struct OpenWindow {
  WindowId id;
  WindowSettings settings;
  std::function<ErasedMessage(WindowId)> on_opened;  // may be empty
};
struct GainFocus {
  WindowId id;
};
struct Exit {};
struct FocusNext {};
struct FocusPrevious {};
struct FocusId {
  std::string id;
};
// No widget keeps the focus: keys go to the window itself.
struct ClearFocus {};
}  // namespace op

using Operation = std::variant<op::Perform, op::OpenWindow, op::GainFocus, op::Exit, op::FocusNext,
                               op::FocusPrevious, op::FocusId, op::ClearFocus>;

template <class Msg>
class Task {
 public:
  Task() = default;
  static Task none() { return Task(); }

  // `job` runs on the pool; its result is mapped to the one message. A job that throws still
  // ends the task, in the message `on_throw` makes of the exception's text.
  template <class Job, class Map, class OnThrow>
  requires std::is_invocable_v<Map, std::invoke_result_t<Job>> &&
      std::is_invocable_v<OnThrow, std::string>
  static Task perform(Job job, Map map, OnThrow on_throw) {
    return from(op::Perform{[job = std::move(job), map = std::move(map)]() mutable {
                              return ErasedMessage(Msg(map(job())));
                            },
                            [on_throw = std::move(on_throw)](std::string what) mutable {
                              return ErasedMessage(Msg(on_throw(std::move(what))));
                            }});
  }
  static Task batch(std::vector<Task> tasks) {
    Task out;
    for (auto& t : tasks)
      for (auto& o : t.ops_) out.ops_.push_back(std::move(o));
    return out;
  }
  // The same jobs, marked as work the application goes on without waiting for.
  static Task in_background(Task t) {
    for (auto& o : t.ops_)
      if (auto* p = std::get_if<op::Perform>(&o)) p->background = true;
    return t;
  }
  static Task from(Operation o) {
    Task t;
    t.ops_.push_back(std::move(o));
    return t;
  }

  const std::vector<Operation>& operations() const { return ops_; }
  bool is_none() const { return ops_.empty(); }

 private:
  std::vector<Operation> ops_;
};

// The id is known at once; the task completes when the window exists, with the message
// `on_opened` makes (none when empty).
template <class Msg>
std::pair<WindowId, Task<Msg>> open_window(WindowSettings settings,
                                           std::function<Msg(WindowId)> on_opened = {}) {
  WindowId id = WindowId::unique();
  std::function<ErasedMessage(WindowId)> erased;
  if (on_opened) erased = [f = std::move(on_opened)](WindowId w) { return ErasedMessage(f(w)); };
  return {id, Task<Msg>::from(op::OpenWindow{id, std::move(settings), std::move(erased)})};
}
// Opens a window under an id the caller made before (the main window's id lives in state).
template <class Msg>
Task<Msg> open_window(WindowId id, WindowSettings settings,
                      std::function<Msg(WindowId)> on_opened = {}) {
  std::function<ErasedMessage(WindowId)> erased;
  if (on_opened) erased = [f = std::move(on_opened)](WindowId w) { return ErasedMessage(f(w)); };
  return Task<Msg>::from(op::OpenWindow{id, std::move(settings), std::move(erased)});
}
template <class Msg>
Task<Msg> gain_focus_window(WindowId id) {
  return Task<Msg>::from(op::GainFocus{id});
}
template <class Msg>
Task<Msg> exit() {
  return Task<Msg>::from(op::Exit{});
}
template <class Msg>
Task<Msg> focus_next() {
  return Task<Msg>::from(op::FocusNext{});
}
template <class Msg>
Task<Msg> focus_previous() {
  return Task<Msg>::from(op::FocusPrevious{});
}
template <class Msg>
Task<Msg> focus(std::string id) {
  return Task<Msg>::from(op::FocusId{std::move(id)});
}
template <class Msg>
Task<Msg> clear_focus() {
  return Task<Msg>::from(op::ClearFocus{});
}

// The job's message, or when it throws the one its task makes of the exception's text
// ("unknown" for an exception that has none). The runtime and the headless drivers both run
// jobs through this, so a task always answers.
inline ErasedMessage run_job(const op::Perform& p) {
  std::string what;
  try {
    return p.job();
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  return p.on_throw(what.empty() ? std::string("unknown") : std::move(what));
}

// For headless drivers: runs every job inline, in order, and hands each message to
// `deliver`; the other operations go to `on_operation` (when given) and an opened window's
// completion message is delivered too.
template <class Msg>
void run_sync(const Task<Msg>& task, const std::function<void(Msg)>& deliver,
              const std::function<void(const Operation&)>& on_operation = {}) {
  auto hand = [&](const ErasedMessage& m) {
    if (std::optional<Msg> message = decode<Msg>(m)) deliver(std::move(*message));
  };
  for (const Operation& o : task.operations()) {
    if (const auto* p = std::get_if<op::Perform>(&o)) {
      hand(run_job(*p));
      continue;
    }
    if (on_operation) on_operation(o);
    if (const auto* w = std::get_if<op::OpenWindow>(&o); w && w->on_opened)
      hand(w->on_opened(w->id));
  }
}

}  // namespace ui
