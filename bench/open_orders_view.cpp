// The register and the kitchen display with 5, 7,000 and 70,000 active orders (QV_ACTIVE_ORDERS,
// e.g. "5,7000", chooses others) on a file of 1,000 sales, against the open orders' statements:
// `load_open_orders` on the same file in the same loop. Timed on the main thread: the loaded list
// handed to update, and both windows' views drawn and patched into their live widgets with the
// layout pass after; then each change a cashier makes (hold, status change, paying a resumed
// order, a new sale), each handled and both windows redrawn. Goals: no step over 100 ms at
// 70,000; the list into the register within 2x the statements' own time. At 5 and 7,000 the
// same load is also timed with every card given its widget, as the strip once did.
// QV_OPEN_ORDERS_DIR keeps the files there (for a run of the real program on them).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_bench.h"
#include "database/open_orders.h"
#include "history_file.h"
#include "screens/kitchen_display.h"

namespace fs = std::filesystem;

namespace {

std::vector<int64_t> sizes() {
  return history::sizes_from_env("QV_ACTIVE_ORDERS", "5,7000,70000");
}

// The file with `active` orders, built when first asked for.
const std::string& file_with(int64_t active) {
  static std::map<int64_t, std::string> files;
  auto& path = files[active];
  if (!path.empty()) return path;
  const char* keep = std::getenv("QV_OPEN_ORDERS_DIR");
  fs::path dir =
      keep ? fs::path(keep) / std::to_string(active)
           : fs::temp_directory_path() / ("qv-bench-open-orders-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(active));
  fs::create_directories(dir);
  path = (dir / "quorvanta.db").string();
  if (!fs::exists(path)) history::build(path, 1000, active);
  if (!keep)
    std::atexit([] {
      for (auto& [n, p] : files) fs::remove_all(fs::path(p).parent_path());
    });
  return path;
}

std::vector<Order> loaded(const std::string& path) {
  auto list = load_open_orders(path);
  if (!list) {
    std::fprintf(stderr, "load_open_orders: %s\n", list.error().c_str());
    std::abort();
  }
  return std::move(*list);
}

// A lazy row drawn as the strip once was: a sideways scroller of every row.
ui::NodePtr every_card_made(const ui::NodePtr& n) {
  if (n->kind == ui::Kind::LazyRow) {
    auto all = std::make_shared<ui::Node>(ui::Kind::Row);
    all->spacing = n->spacing;
    for (std::size_t i = 0; i < n->rows->count; ++i) all->children.push_back(n->rows->make(i));
    auto scroll = std::make_shared<ui::Node>(ui::Kind::Scrollable);
    scroll->direction = ui::Direction::Horizontal;
    scroll->width = ui::Fill;
    scroll->children = {std::move(all)};
    return scroll;
  }
  auto copy = std::make_shared<ui::Node>(*n);
  for (auto& c : copy->children) c = every_card_made(c);
  return copy;
}

// The main window on the register and the kitchen display, each in a window of its own.
class Register {
 public:
  explicit Register(Draw draw) : draw_(draw) {
    app_.kitchen_display_window = ui::WindowId::unique();
    main_ = main_host_.mount(draw_(view(app_, app_.main_window).share()));
    kitchen_ = kitchen_host_.mount(draw_(kitchen_display_view(app_).share()));
    Host::settle();
  }
  ~Register() {
    delete main_->widget;
    delete kitchen_->widget;
    Host::settle();
  }
  // `m` handled, then both windows drawn and patched; the replies' tasks are not run.
  double step(Message m) {
    return millis([&] {
      auto task = update(app_, std::move(m));
      benchmark::DoNotOptimize(task);
      main_host_.reconciler.patch(*main_, draw_(view(app_, app_.main_window).share()));
      kitchen_host_.reconciler.patch(*kitchen_, draw_(kitchen_display_view(app_).share()));
      Host::settle();
      app_.busy = false;
      app_.tasks_in_flight = 0;
    });
  }
  App& app() { return app_; }

 private:
  Draw draw_;
  App app_ = admin_on(Screen::Pos);
  Host main_host_, kitchen_host_;
  std::unique_ptr<ui::qt::Mounted> main_, kitchen_;
};

Order held_order(int64_t id, const MenuItem& item) {
  Order o;
  o.id = id;
  o.status = OrderStatus::Open;
  o.service_type = ServiceType::Takeaway;
  o.totals = OrderTotals{.subtotal_cents = 450, .total_cents = 450};
  o.updated_at = "2026-12-17 11:00:00";
  o.lines = {OrderLine{.item = item, .modifiers = "", .quantity = 1}};
  return o;
}

Message checkout_done(int64_t sale, std::optional<int64_t> order) {
  return Message::CheckoutDone{.receipt = Receipt{}, .result = sale, .order_id = order};
}

void BM_OpenOrders(benchmark::State& state) {
  const int64_t active = state.range(0);
  const std::string& path = file_with(active);
  const MenuItem item = active_menu(1)[0];
  std::map<std::string, double> sum;
  int64_t next_id = 10'000'000;
  for (auto _ : state) {
    sum["statements"] += millis([&] { benchmark::DoNotOptimize(loaded(path)); });
    std::vector<Order> list = loaded(path);
    Register reg(as_drawn);
    sum["into_register"] += reg.step(Message::OpenOrdersLoaded{std::vector<Order>(list)});
    // A hold of a new cart, then the same order resumed and paid.
    const int64_t id = ++next_id;
    reg.app().cart = {OrderLine{.item = item, .modifiers = "", .quantity = 1}};
    sum["hold"] += reg.step(Message::OrderSaved{.result = held_order(id, item), .order_id = {}});
    reg.app().cart = {OrderLine{.item = item, .modifiers = "", .quantity = 1}};
    reg.app().active_order_id = id;
    sum["pay_resumed"] += reg.step(checkout_done(id, id));
    reg.app().cart = {OrderLine{.item = item, .modifiers = "", .quantity = 1}};
    sum["new_sale"] += reg.step(checkout_done(id + 1, std::nullopt));
    // A status change comes back with the whole list.
    sum["status_change"] += reg.step(Message::OpenOrdersChanged{std::move(list)});
    if (active <= 7000) {
      Register eager(every_card_made);
      std::vector<Order> again = loaded(path);
      sum["every_card_into_register"] += eager.step(Message::OpenOrdersLoaded{std::move(again)});
    }
  }
  const auto n = static_cast<double>(state.iterations());
  for (const auto& [name, ms] : sum) state.counters[name + "_ms"] = ms / n;
  state.counters["into_register_per_statements"] = sum["into_register"] / sum["statements"];
}

}  // namespace

int main(int argc, char** argv) {
  for (int64_t n : sizes())
    benchmark::RegisterBenchmark(("BM_OpenOrders/" + std::to_string(n)).c_str(), BM_OpenOrders)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 70000 ? 2 : 3);
  return run_benchmarks(argc, argv);
}
