// The register with 40 items and a 6-line cart: one keystroke in the discount input and one
// tile press (handler, view and patch of the live widgets), each against building the
// screen's widgets from scratch in the same loop.

#include <benchmark/benchmark.h>

#include <string>

#include "app_bench.h"

namespace {

App register_with(int items, int cart_lines) {
  App app = signed_in_admin(Screen::Pos);
  app.menu_items = active_menu(items);
  for (int i = 0; i < cart_lines; ++i)
    app.cart.push_back(
        OrderLine{.item = app.menu_items[static_cast<size_t>(i)], .modifiers = "", .quantity = 1});
  return app;
}

// Typing "1" into an empty discount and deleting it again, in turn.
void BM_DiscountKeystroke(benchmark::State& state) {
  App app = register_with(40, 6);
  bool typed = false;
  patch_against_rebuild(state, "keystroke", app, [&] {
    typed = !typed;
    return Message::DiscountChanged{typed ? "1" : ""};
  });
}
BENCHMARK(BM_DiscountKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);

// Pressing the tile of an item already in the cart: that line's quantity and amount, the
// count, the totals and the status line change.
void BM_TilePress(benchmark::State& state) {
  App app = register_with(40, 6);
  const MenuItem tile = app.menu_items[2];
  patch_against_rebuild(state, "press", app, [&] { return Message::AddItemPressed{tile}; });
}
BENCHMARK(BM_TilePress)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv);
}
