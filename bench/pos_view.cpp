// The register with 1,000 items and a 20-line cart. A tile press and a search keystroke that
// brings every item back (handler, view, patch of the live widgets and the layout pass), each
// against building the screen's widgets from scratch and against the same screen with widgets
// for every tile of its grid; and a keystroke in the discount input against a rebuild.

#include <benchmark/benchmark.h>

#include <string>

#include "app_bench.h"

namespace {

App register_with(int items, int cart_lines) {
  App app = admin_on(Screen::Pos);
  app.menu_items = active_menu(items);
  for (int i = 0; i < cart_lines; ++i)
    app.cart.push_back(
        OrderLine{.item = app.menu_items[static_cast<size_t>(i)], .modifiers = "", .quantity = 1});
  return app;
}

// On a freshly drawn screen: pressing the tile of an item already in the cart (that line, the
// count, the totals and the status line change), typing "c" into the empty search (1,000 tiles
// narrow to the 600 that match), building the narrowed screen from scratch, and deleting the
// "c" again.
void press_and_search(Host& host, App& app, Draw draw, Times& sum) {
  const MenuItem tile = app.menu_items[2];
  Drawn screen(host, app, draw);
  sum["press"] += screen.redraw(Message::AddItemPressed{tile});
  sum["narrow"] += screen.redraw(Message::MenuSearchChanged{"c"});
  sum["rebuild"] += screen.rebuild();
  sum["widen"] += screen.redraw(Message::MenuSearchChanged{""});
}

// The grid as the screen draws it (widgets for the rows in view) beside the same screen with
// widgets for every tile, alternately in one loop.
void BM_TilePressAndSearchKeystroke(benchmark::State& state) {
  Host host;
  App app = register_with(1000, 20);
  lazy_against_every_cell(state,
                          [&](Draw draw, Times& sum) { press_and_search(host, app, draw, sum); });
}
BENCHMARK(BM_TilePressAndSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10);

// Typing "1" into an empty discount and deleting it again, in turn.
void BM_DiscountKeystroke(benchmark::State& state) {
  App app = register_with(1000, 20);
  bool typed = false;
  patch_against_rebuild(state, "keystroke", app, [&] {
    typed = !typed;
    return Message::DiscountChanged{typed ? "1" : ""};
  });
}
BENCHMARK(BM_DiscountKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv);
}
