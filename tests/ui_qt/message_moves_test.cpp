// Messages reach update moved from whatever made them. A press or a submit copies its message
// once, out of the node that keeps it for the next press; nothing else copies one.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "events.h"
#include "one_window.h"
#include "ui/ui.h"

namespace {

// Counts the copies made of it since it was made; a move keeps the count.
struct Lineage {
  int copies = 0;
  Lineage() = default;
  Lineage(const Lineage& o) : copies(o.copies + 1) {}
  Lineage(Lineage&&) noexcept = default;
  Lineage& operator=(const Lineage& o) {
    copies = o.copies + 1;
    return *this;
  }
  Lineage& operator=(Lineage&&) noexcept = default;
};

struct Sent {
  std::string from;
  Lineage lineage{};
};
struct Work {};
using Msg = std::variant<Sent, Work>;

struct State {
  std::vector<Sent> arrived;
};

ui::Task<Msg> update(State& s, Msg m) {
  if (std::holds_alternative<Work>(m))
    return ui::Task<Msg>::perform([] { return 0; }, [](int) { return Sent{"task"}; },
                                  [](std::string) { return Sent{"task failed"}; });
  s.arrived.push_back(std::get<Sent>(std::move(m)));
  return ui::Task<Msg>::none();
}

ui::Element<Msg> view(const State&, ui::WindowId) {
  return ui::column<Msg>(
      {ui::button<Msg>("Press").id("button").on_press(Sent{"button"}),
       ui::mouse_area<Msg>(ui::text("Area").padding(10)).id("area").on_press(Sent{"area"}),
       ui::text_input<Msg>("Note", "")
           .id("input")
           .on_input([](std::string) { return Sent{"input"}; })
           .on_submit(Sent{"submit"}),
       ui::pick_list<Msg>({"Cash", "Card"}, "Cash", [](std::string) {
         return Sent{"pick"};
       }).id("pick")});
}

void press_key(QWidget* w, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, {}, text);
  QCoreApplication::sendEvent(w, &press);
}

TEST(MessageMoves, OnlyAPressOrSubmitCopiesItsMessageOnceOnItsWayToUpdate) {
  using Screen = OneWindow<State, Msg>;
  struct Case {
    const char* from;
    std::function<void(Screen&)> act;
    int copies;
  };
  const Case cases[] = {
      {"button", [](Screen& s) { click(s.widget("button")); }, 1},
      {"area", [](Screen& s) { click(s.widget("area")); }, 1},
      {"submit", [](Screen& s) { press_key(s.widget("input"), Qt::Key_Return, "\r"); }, 1},
      {"input", [](Screen& s) { press_key(s.widget("input"), Qt::Key_A, "a"); }, 0},
      {"pick", [](Screen& s) { emit s.widget<QComboBox>("pick")->activated(1); }, 0},
      {"task", [](Screen& s) { s.send(Work{}); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Screen screen(State{}, update, view);
    c.act(screen);
    // A task's answer arrives from the pool.
    QElapsedTimer timer;
    timer.start();
    while (screen.state().arrived.empty() && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(screen.state().arrived.size(), 1u);
    EXPECT_EQ(screen.state().arrived[0].from, c.from);
    EXPECT_EQ(screen.state().arrived[0].lineage.copies, c.copies);
  }
}

}  // namespace
