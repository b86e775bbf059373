// One keystroke in the menu screen's search with 1,000 items: the handler, the view, the
// patch of the live widgets and the layout pass, against building the screen's widgets from
// scratch.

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

// Typing "c" into an empty search narrows 1,000 rows to the 600 that match, and deleting it
// brings them all back: one keystroke each, timed apart, through the layout pass that follows,
// beside building the narrowed screen's widgets from scratch.
void BM_SearchKeystroke(benchmark::State& state) {
  Host host;
  App app = menu_of(1000);
  auto tree = host.mount(view(app, app.main_window).share());
  Host::settle();
  auto keystroke = [&](const char* search) {
    return millis([&] {
      auto task = update(app, Message::MenuSearchChanged{search});
      benchmark::DoNotOptimize(task);
      host.reconciler.patch(*tree, view(app, app.main_window).share());
      Host::settle();
    });
  };
  double narrow_ms = 0, widen_ms = 0, rebuild_ms = 0;
  for (auto _ : state) {
    narrow_ms += keystroke("c");
    rebuild_ms += millis([&] {
      auto built = host.mount(view(app, app.main_window).share());
      Host::settle();
      delete built->widget;
    });
    widen_ms += keystroke("");
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["narrow_ms"] = narrow_ms / n;
  state.counters["widen_ms"] = widen_ms / n;
  state.counters["rebuild_ms"] = rebuild_ms / n;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(15);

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
