#pragma once

// The application's own screens under timing: a signed-in state, and one handled message
// patched into the live widgets against building them from scratch.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// Each round handles `next()` and patches the main window; the baseline builds the same
// state's widgets from nothing. Both count the layout pass that follows before the user sees it.
template <class Next>
void patch_against_rebuild(benchmark::State& state, const std::string& name, App& app, Next next) {
  Host host;
  auto tree = host.mount(view(app, app.main_window).share());
  run_side_by_side(
      state, name,
      [&] {
        auto task = update(app, next());
        benchmark::DoNotOptimize(task);
        host.reconciler.patch(*tree, view(app, app.main_window).share());
        Host::settle();
      },
      "rebuild",
      [&] {
        auto built = host.mount(view(app, app.main_window).share());
        Host::settle();
        delete built->widget;
      });
}
