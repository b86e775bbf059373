// The start-up load (and every restore) replays the whole migration sequence before it
// reads; this sets that cost beside a bare open and one read of the menu.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/dining_tables.h"
#include "database/initial_load.h"
#include "database/menu_catalogue.h"
#include "models/initial_data.h"

namespace {

// The benchmarks check results against these counts, so they must match what fill leaves in the
// file: kMenuItems menu items and kTables tables.
constexpr int kMenuItems = 1000;
constexpr int kTables = 100;

struct BenchFile {
  std::filesystem::path dir;
  std::string path;

  // Each process gets its own directory, named with a random number, and the database inside it is
  // built once here.
  BenchFile() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    // A failed build only prints a message; each benchmark's result check then fails, and it is
    // skipped with an error.
    if (!fill()) std::fprintf(stderr, "could not build the benchmark database\n");
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // load_initial runs the migrations and seeds first; the extra rows then go in through one
  // transaction, and any failed step returns false.
  bool fill() const {
    if (!load_initial(path)) return false;
    auto conn = db::connect(path);
    if (!conn) return false;
    auto tx = db::Transaction::begin(*conn);
    if (!tx) return false;
    auto items = db::Statement::prepare(
        tx->conn(),
        "INSERT INTO menu_items (id, name, category, category_id, price_cents) VALUES (?, ?, ?, "
        "(SELECT id FROM menu_categories WHERE name = ?), ?)");
    if (!items) return false;
    const char* categories[] = {"Coffee",      "Bakery",   "Drinks",
                                "Main dishes", "Starters", "Desserts"};
    // The seeds hold ids 1 to 11; the file ends with kMenuItems items.
    for (int id = 12; id <= kMenuItems; ++id) {
      const char* category = categories[id % 6];
      // The category cycles with id % 6 and the price is 100 + id; for example, id 12 is Coffee at
      // 112 cents and id 1000 is Drinks at 1100.
      if (!items->bind_all({id, "Dish " + std::to_string(id), category, category, 100 + id}) ||
          !items->run() || !items->reset())
        return false;
    }
    // Numbers start at 9. The check tables.size() == kTables holds only if the seeded tables plus
    // these 92 rows make 100.
    for (int number = 9; number <= kTables; ++number)
      if (!db::execute(tx->conn(), "INSERT INTO restaurant_tables (number, seats) VALUES (?, ?)",
                       {number, 4}))
        return false;
    return tx->commit().has_value();
  }
};

BenchFile& bench_file() {
  // A function-local static, so the file is built once, on first use, shared by all three
  // benchmarks and removed at exit.
  static BenchFile file;
  return file;
}

// Runs one start-up path per iteration; a wrong result ends the benchmark with an error.
template <class F>
void run_each(benchmark::State& state, const char* what, F once) {
  const auto& path = bench_file().path;
  for (auto _ : state) {
    if (!once(path)) {
      state.SkipWithError(what);
      return;
    }
  }
}

void BM_LoadInitial(benchmark::State& state) {
  run_each(state, "load_initial failed", [](const std::string& path) {
    auto d = load_initial(path);
    benchmark::DoNotOptimize(d);
    // The counts are checked as well as the result, so a load that returns partial data fails
    // instead of being timed.
    return d && d->menu_items.size() == kMenuItems && d->tables.size() == kTables;
  });
}
BENCHMARK(BM_LoadInitial)->Unit(benchmark::kMillisecond);

void BM_BareOpen(benchmark::State& state) {
  run_each(state, "connect failed", [](const std::string& path) {
    auto conn = db::connect(path);
    benchmark::DoNotOptimize(conn);
    return conn.has_value();
  });
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond);

void BM_BareOpenAndMenuRead(benchmark::State& state) {
  run_each(state, "menu read failed", [](const std::string& path) {
    auto conn = db::connect(path);
    if (!conn) return false;
    auto menu = fetch_menu_items(*conn);
    benchmark::DoNotOptimize(menu);
    return menu && menu->size() == kMenuItems;
  });
}
BENCHMARK(BM_BareOpenAndMenuRead)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the load's cost as a multiple of the bare read.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark; without, its only run.
    for (const auto& r : runs) {
      // Without repetitions, the first run with iterations stands for the benchmark. With
      // repetitions, the median aggregate below overwrites it.
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !ms_.contains(r.run_name.str()))
        ms_[r.run_name.str()] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        ms_[r.run_name.str()] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // operator[] gives 0 for a benchmark that never ran, for example one removed by a filter, and
    // the ratio line is then skipped.
    const double load = ms_["BM_LoadInitial"];
    const double bare = ms_["BM_BareOpenAndMenuRead"];
    if (load > 0 && bare > 0)
      std::printf(
          "load_initial %.2f ms, bare open + menu read %.2f ms: ratio %.2f (goal: under 20 ms "
          "and within 5x)\n",
          load, bare, load / bare);
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The custom reporter prints the ratio line after the usual table, once all benchmarks have run.
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
