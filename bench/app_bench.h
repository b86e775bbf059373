#pragma once

// The application's own screens under timing: a signed-in state, and one handled message
// patched into the live widgets against building them from scratch.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/message.h"
#include "app/update.h"
#include "qt_host.h"
#include "screens/view.h"
#include "side_by_side.h"
#include "signed_in.h"
#include "ui/qt/reconciler.h"

// `count` active items over five categories, Lao names among them.
inline std::vector<MenuItem> active_menu(int count) {
  const char* categories[] = {"Bakery", "Coffee", "Drinks", "Main dishes", "ເຂົ້າໜຽວ"};
  const char* names[] = {"Chicken soup", "ເຝີງົວ", "Iced coffee", "ລາບໄກ່", "Croissant"};
  std::vector<MenuItem> items;
  for (int i = 0; i < count; ++i)
    items.push_back(MenuItem{.id = i + 1,
                             .name = std::string(names[i % 5]) + " " + std::to_string(i),
                             .category_id = i % 5 + 1,
                             .category = categories[i % 5],
                             .price_cents = 250 + i,
                             .status = MenuItemStatus::Active});
  return items;
}

// The screen as drawn when every row of its lazy lists and grids had widgets: each becomes the
// ordinary scrolling column or grid of all its cells. Only the nodes above them are copied.
inline ui::NodePtr every_cell_made(const ui::NodePtr& n) {
  if (n->kind == ui::Kind::LazyColumn || n->kind == ui::Kind::LazyGrid) {
    auto all = std::make_shared<ui::Node>(*n);
    all->kind = n->kind == ui::Kind::LazyColumn ? ui::Kind::Column : ui::Kind::Grid;
    all->height = ui::Shrink;
    auto scroll = std::make_shared<ui::Node>(ui::Kind::Scrollable);
    scroll->width = ui::Fill;
    scroll->height = ui::Fill;
    scroll->children = {std::move(all)};
    return scroll;
  }
  auto copy = std::make_shared<ui::Node>(*n);
  for (auto& c : copy->children) c = every_cell_made(c);
  return copy;
}

using Draw = ui::NodePtr (*)(const ui::NodePtr&);

inline ui::NodePtr as_drawn(const ui::NodePtr& n) {
  return n;
}

// The main window of `app` mounted through `draw`, then redrawn one message at a time. Every
// time counts the layout pass that follows before the user sees it.
class Drawn {
 public:
  Drawn(Host& host, App& app, Draw draw) : host_(host), app_(app), draw_(draw) {
    tree_ = host_.mount(drawn());
    Host::settle();
  }
  ~Drawn() {
    delete tree_->widget;
    Host::settle();
  }
  // Handling `m`, drawing the new view and patching the live widgets.
  double redraw(Message m) {
    return millis([&] {
      auto task = update(app_, std::move(m));
      benchmark::DoNotOptimize(task);
      host_.reconciler.patch(*tree_, drawn());
      Host::settle();
    });
  }
  // `m` handled as the runtime handles a press: every message updates the state and redraws,
  // and every job it starts runs here and its reply is handled in turn, until none is left.
  void press(Message m) {
    std::deque<Message> waiting{std::move(m)};
    while (!waiting.empty()) {
      auto task = update(app_, std::move(waiting.front()));
      waiting.pop_front();
      host_.reconciler.patch(*tree_, drawn());
      Host::settle();
      for (const ui::Operation& o : task.operations())
        if (const auto* job = std::get_if<ui::op::Perform>(&o))
          if (auto reply = ui::decode<Message>(ui::run_job(*job))) waiting.push_back(*reply);
    }
  }
  // Building the state's widgets from nothing.
  double rebuild() {
    return millis([&] {
      auto built = host_.mount(drawn());
      Host::settle();
      delete built->widget;
    });
  }

 private:
  ui::NodePtr drawn() { return draw_(view(app_, app_.main_window).share()); }
  Host& host_;
  App& app_;
  Draw draw_;
  std::unique_ptr<ui::qt::Mounted> tree_;
};

// Times summed over the rounds, by what was timed.
using Times = std::map<std::string, double>;

// Each round runs `round` on the screen as drawn, whose lazy lists and grids have widgets for
// the cells in view, and then on the same screen with widgets for every cell; the mean times
// become counters, the second set's named "every_cell_…".
template <class Round>
void lazy_against_every_cell(benchmark::State& state, Round round) {
  Times lazy, eager;
  for (auto _ : state) {
    round(as_drawn, lazy);
    round(every_cell_made, eager);
  }
  const auto n = static_cast<double>(state.iterations());
  for (const auto& [name, ms] : lazy) state.counters[name + "_ms"] = ms / n;
  for (const auto& [name, ms] : eager) state.counters["every_cell_" + name + "_ms"] = ms / n;
}

// Each round handles `next()` and patches the main window; the baseline builds the same
// state's widgets from nothing. Both count the layout pass that follows before the user sees it.
template <class Next>
void patch_against_rebuild(benchmark::State& state, const std::string& name, App& app, Next next) {
  Host host;
  Drawn screen(host, app, as_drawn);
  run_side_by_side(
      state, name, [&] { screen.redraw(next()); }, "rebuild", [&] { screen.rebuild(); });
}
