// A menu grid of 500 tiles (about 2,000 nodes) after one text change: patching the live
// widgets against building them all again. The patch is what every redraw costs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "qt_host.h"
#include "ui/qt/reconciler.h"
#include "ui/qt/runtime.h"
#include "ui/ui.h"

namespace {

// The one message kind the tiles send: each tile's press carries its own index, so no two tiles'
// presses are equal.
struct AddItem {
  int id;
};
using Msg = AddItem;

// Only the status text depends on the argument, so two calls with different statuses give trees
// that differ in that one text and are alike in all 500 tiles.
ui::Element<Msg> menu(const std::string& status) {
  std::vector<ui::Element<Msg>> tiles;
  // Each tile is four elements (a button around a column of two texts), so the 500 tiles make the
  // 2,000 elements that account for most of the counted nodes.
  for (int i = 0; i < 500; ++i)
    tiles.push_back(
        ui::button<Msg>(ui::column<Msg>({
                                            ui::text("Item " + std::to_string(i)).size(15),
                                            ui::text("$" + std::to_string(i) + ".50").size(13),
                                        })
                            .spacing(8)
                            .padding(12))
            .on_press(AddItem{i})
            .width(ui::Fill)
            .height(ui::Fill));
  return ui::column<Msg>({
                             ui::text(status).size(13),
                             ui::scrollable<Msg>(ui::grid<Msg>(std::move(tiles))
                                                     .max_cell_width(200)
                                                     .spacing(10)
                                                     .aspect_ratio(5, 3)),
                         })
      .spacing(10)
      .padding(20);
}

// Counts `n` itself plus every node below it, recursing through `children`; a leaf counts 1.
std::size_t count(const ui::Node& n) {
  std::size_t c = 1;
  for (const auto& k : n.children) c += count(*k);
  return c;
}

void BM_PatchAfterOneTextChange(benchmark::State& state) {
  Host host;
  // Both trees are built and shared once, before the loop, so the timed part holds only the patch
  // and not the view function.
  ui::NodePtr a = menu("Ready — select a menu item").share();
  ui::NodePtr b = menu("Added Item 7").share();
  auto tree = host.mount(a);
  bool flip = false;
  for (auto _ : state) {
    // The tree starts mounted from `a`, so the first patch is towards `b`, and alternating keeps
    // every patch a real change of the status text; patching twice to the same tree would time a
    // patch with nothing to change.
    host.reconciler.patch(*tree, flip ? a : b);
    flip = !flip;
  }
  // Taken from `a`, which has the same shape as `b`.
  state.counters["nodes"] = double(count(*a));
}
BENCHMARK(BM_PatchAfterOneTextChange)->Unit(benchmark::kMicrosecond);

void BM_RebuildFromScratch(benchmark::State& state) {
  Host host;
  ui::NodePtr a = menu("Ready — select a menu item").share();
  for (auto _ : state) {
    // A fresh mount on every iteration, so each one builds all the widgets from nothing.
    auto tree = host.mount(a);
    // The mounted widget is deleted inside the timed loop, so the iterations do not pile up
    // widgets and the deletion's cost is part of each rebuild.
    delete tree->widget;
  }
}
BENCHMARK(BM_RebuildFromScratch)->Unit(benchmark::kMicrosecond);

// The view function's own share of a redraw.
void BM_BuildElementTree(benchmark::State& state) {
  // `DoNotOptimize` keeps the built tree from being thrown away unused; no widgets are touched, so
  // this is the element tree's cost alone.
  for (auto _ : state) benchmark::DoNotOptimize(menu("Added Item 7"));
}
BENCHMARK(BM_BuildElementTree)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv);
}
