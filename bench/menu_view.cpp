// One keystroke in the menu screen's search with 1,000 items: the handler, the view, the
// patch of the live widgets and the layout pass, against building the screen's widgets from
// scratch and against the same screen with widgets for every row of its list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app_bench.h"

namespace {

App menu_of(int items) {
  App app = admin_on(Screen::Menu);
  app.menu_items = active_menu(items);
  return app;
}

// Typing "c" into an empty search narrows 1,000 rows to the 600 that match, and deleting it
// brings them all back: one keystroke each, timed apart, and building the narrowed screen's
// widgets from scratch.
void type_and_delete(Host& host, App& app, Draw draw, Times& sum) {
  static_cast<void>(update(app, Message::MenuSearchChanged{""}));
  Drawn screen(host, app, draw);
  sum["narrow"] += screen.redraw(Message::MenuSearchChanged{"c"});
  sum["rebuild"] += screen.rebuild();
  sum["widen"] += screen.redraw(Message::MenuSearchChanged{""});
}

// The list as the screen draws it (widgets for the rows in view) beside the same screen with
// widgets for every row, alternately in one loop.
void BM_SearchKeystroke(benchmark::State& state) {
  Host host;
  App app = menu_of(1000);
  lazy_against_every_cell(state,
                          [&](Draw draw, Times& sum) { type_and_delete(host, app, draw, sum); });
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
