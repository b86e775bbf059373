// One keystroke in the menu screen's search with 1,000 items: the handler, the view and the
// patch of the live widgets, against building the screen's widgets from scratch.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/update.h"
#include "qt_host.h"
#include "screens/view.h"
#include "side_by_side.h"
#include "ui/qt/reconciler.h"
#include "ui/qt/runtime.h"

namespace {

App menu_of(int items) {
  StartupSettings startup;
  startup.db_path = "/nonexistent/unused.db";
  App app = initial_app(startup);
  app.busy = false;
  app.auth_mode = AuthMode::SignedIn;
  app.current_user = User{.id = 1,
                          .name = "Ann",
                          .username = "ann",
                          .role = UserRole::Admin,
                          .status = UserStatus::Active};
  app.screen = Screen::Menu;
  const char* categories[] = {"Bakery", "Coffee", "Drinks", "Main dishes", "ເຂົ້າໜຽວ"};
  const char* names[] = {"Chicken soup", "ເຝີງົວ", "Iced coffee", "ລາບໄກ່", "Croissant"};
  for (int i = 0; i < items; ++i)
    app.menu_items.push_back(MenuItem{.id = i + 1,
                                      .name = std::string(names[i % 5]) + " " + std::to_string(i),
                                      .category_id = i % 5 + 1,
                                      .category = categories[i % 5],
                                      .price_cents = 250 + i,
                                      .status = MenuItemStatus::Active});
  return app;
}

// Typing "c" into an empty search and deleting it again, in turn: each is one keystroke, and
// the first narrows 1,000 rows to the matching ones while the second brings them all back.
void BM_SearchKeystroke(benchmark::State& state) {
  Host host;
  App app = menu_of(1000);
  auto tree = host.mount(view(app, app.main_window).share());
  App fresh = app;
  bool typed = false;
  run_side_by_side(
      state, "keystroke",
      [&] {
        typed = !typed;
        auto task = update(app, Message::MenuSearchChanged{typed ? "c" : ""});
        benchmark::DoNotOptimize(task);
        host.reconciler.patch(*tree, view(app, app.main_window).share());
      },
      "rebuild",
      [&] {
        fresh.menu_search = typed ? "c" : "";
        auto built = host.mount(view(fresh, fresh.main_window).share());
        delete built->widget;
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
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::qt::Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
