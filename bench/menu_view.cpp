// One keystroke in the menu screen's search with 1,000 items: the handler, the view, the
// patch of the live widgets and the layout pass, against building the screen's widgets from
// scratch and against the same screen with widgets for every row of its list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app_bench.h"

namespace {

App menu_of(int items) {
  App app = signed_in_admin(Screen::Menu);
  app.menu_items = active_menu(items);
  return app;
}

// The screen as drawn when every row of its list had widgets: each lazy column becomes a
// scrolling column of all its rows. Only the nodes above the list are copied.
ui::NodePtr every_row_made(const ui::NodePtr& n) {
  if (n->kind == ui::Kind::LazyColumn) {
    auto column = std::make_shared<ui::Node>(*n);
    column->kind = ui::Kind::Column;
    column->height = ui::Shrink;
    auto scroll = std::make_shared<ui::Node>(ui::Kind::Scrollable);
    scroll->width = ui::Fill;
    scroll->height = ui::Fill;
    scroll->children = {std::move(column)};
    return scroll;
  }
  auto copy = std::make_shared<ui::Node>(*n);
  for (auto& c : copy->children) c = every_row_made(c);
  return copy;
}

struct Keystrokes {
  double narrow_ms = 0, widen_ms = 0, rebuild_ms = 0;
};

// Typing "c" into an empty search narrows 1,000 rows to the 600 that match, and deleting it
// brings them all back: one keystroke each, timed apart, through the layout pass that follows,
// and building the narrowed screen's widgets from scratch.
template <class Draw>
void type_and_delete(Host& host, App& app, Draw draw, Keystrokes& sum) {
  static_cast<void>(update(app, Message::MenuSearchChanged{""}));
  auto tree = host.mount(draw(view(app, app.main_window).share()));
  Host::settle();
  auto keystroke = [&](const char* search) {
    return millis([&] {
      auto task = update(app, Message::MenuSearchChanged{search});
      benchmark::DoNotOptimize(task);
      host.reconciler.patch(*tree, draw(view(app, app.main_window).share()));
      Host::settle();
    });
  };
  sum.narrow_ms += keystroke("c");
  sum.rebuild_ms += millis([&] {
    auto built = host.mount(draw(view(app, app.main_window).share()));
    Host::settle();
    delete built->widget;
  });
  sum.widen_ms += keystroke("");
  delete tree->widget;
  Host::settle();
}

// The list as the screen draws it (widgets for the rows in view) beside the same screen with
// widgets for every row, alternately in one loop.
void BM_SearchKeystroke(benchmark::State& state) {
  Host host;
  App app = menu_of(1000);
  Keystrokes lazy, eager;
  for (auto _ : state) {
    type_and_delete(
        host, app, [](ui::NodePtr n) { return n; }, lazy);
    type_and_delete(host, app, every_row_made, eager);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["narrow_ms"] = lazy.narrow_ms / n;
  state.counters["widen_ms"] = lazy.widen_ms / n;
  state.counters["rebuild_ms"] = lazy.rebuild_ms / n;
  state.counters["every_row_narrow_ms"] = eager.narrow_ms / n;
  state.counters["every_row_widen_ms"] = eager.widen_ms / n;
  state.counters["every_row_rebuild_ms"] = eager.rebuild_ms / n;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10);

// A keystroke that changes no row ("Chicken" to "Chicke" finds the same items): the floor
// of a redraw of this screen.
void BM_KeystrokeKeepingTheRows(benchmark::State& state) {
  Host host;
  App app = menu_of(1000);
  app.menu_search = "Chicken";
  auto tree = host.mount(view(app, app.main_window).share());
  Host::settle();
  bool shorter = false;
  run_side_by_side(
      state, "keystroke",
      [&] {
        shorter = !shorter;
        update(app, Message::MenuSearchChanged{shorter ? "Chicke" : "Chicken"});
        host.reconciler.patch(*tree, view(app, app.main_window).share());
        Host::settle();
      },
      "view_only", [&] { benchmark::DoNotOptimize(view(app, app.main_window)); });
}
BENCHMARK(BM_KeystrokeKeepingTheRows)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv);
}
