// One keystroke in the menu screen's search with 1,000 items: the handler, the view and the
// patch of the live widgets, against building the screen's widgets from scratch.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app_bench.h"

namespace {

App menu_of(int items) {
  App app = signed_in_admin(Screen::Menu);
  app.menu_items = sample_menu(items);
  return app;
}

// Typing "c" into an empty search and deleting it again, in turn: each is one keystroke, and
// the first narrows 1,000 rows to the matching ones while the second brings them all back.
void BM_SearchKeystroke(benchmark::State& state) {
  App app = menu_of(1000);
  bool typed = false;
  patch_against_rebuild(state, "keystroke", app, [&] {
    typed = !typed;
    return Message::MenuSearchChanged{typed ? "c" : ""};
  });
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40);

// A keystroke that changes no row ("Chicken" to "Chicke" finds the same items): the floor
// of a redraw of this screen.
void BM_KeystrokeKeepingTheRows(benchmark::State& state) {
  Host host;
  App app = menu_of(1000);
  app.menu_search = "Chicken";
  auto tree = host.mount(view(app, app.main_window).share());
  bool shorter = false;
  run_side_by_side(
      state, "keystroke",
      [&] {
        shorter = !shorter;
        update(app, Message::MenuSearchChanged{shorter ? "Chicke" : "Chicken"});
        host.reconciler.patch(*tree, view(app, app.main_window).share());
      },
      "view_only", [&] { benchmark::DoNotOptimize(view(app, app.main_window)); });
}
BENCHMARK(BM_KeystrokeKeepingTheRows)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv);
}
