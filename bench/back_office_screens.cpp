// The receipts, tables and shifts screens from the press to the drawn list, against the bare
// statements they wait for, replayed through the SQLite C API, in one loop. The file holds
// 100,000 sales, 200 tables (every fourth with an open order on it), and an open shift of the
// signed-in cashier that a month without closing filled with 50,000 sales. Each screen is timed
// as drawn (widgets for the rows in view) and with widgets for every row; the shift statements
// also on a copy of the file without the index that holds a shift's sums.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_bench.h"
#include "database/dining_tables.h"
#include "database/receipts.h"
#include "database/shifts.h"
#include "history_file.h"
#include "statement_trace.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kSales = 100'000;
constexpr int64_t kShiftSales = 50'000;
constexpr int64_t kTables = 200;

void run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = trace::open_bare(path);
  if (db == nullptr) std::abort();
  history::exec(db, sql);
  sqlite3_close(db);
}

struct BackOfficeFile {
  fs::path dir;
  std::string path;
  std::string without_index;  // the same rows without the shift sums' index
  int64_t open_shift = 0;
  int64_t newest_sale = 0;

  BackOfficeFile() {
    dir = fs::temp_directory_path() / ("qv-bench-back-office-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    history::build(path, kSales);
    sqlite3* db = trace::open_bare(path);
    if (db == nullptr) std::abort();
    open_shift = history::query_int(db, "SELECT id FROM shifts WHERE closed_at IS NULL");
    newest_sale = history::query_int(db, "SELECT MAX(id) FROM sales");
    history::exec(db, "UPDATE sales SET shift_id = " + std::to_string(open_shift) + " WHERE id > " +
                          std::to_string(newest_sale - kShiftSales));
    history::exec(db,
                  "WITH RECURSIVE n(i) AS (SELECT 9 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(kTables) +
                      ") INSERT INTO restaurant_tables (number, seats) SELECT i, 2 + i % 5 FROM n");
    // Open orders on every fourth table, as a busy evening leaves them.
    history::exec(db,
                  "INSERT INTO orders (status, service_type, table_number, cashier_user_id) "
                  "SELECT 'open', 'Dine in', number, 1 FROM restaurant_tables WHERE number % 4 "
                  "= 0 AND number NOT IN (SELECT table_number FROM orders WHERE table_number IS "
                  "NOT NULL AND status NOT IN ('paid','cancelled'))");
    sqlite3_close(db);
    without_index = (dir / "without-index.db").string();
    fs::copy_file(path, without_index);
    run_sql(without_index, "DROP INDEX shift_sales_by_method");
  }
  ~BackOfficeFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

BackOfficeFile& back_office_file() {
  static BackOfficeFile f;
  return f;
}

App signed_in_on(const std::string& path) {
  App app = admin_on(Screen::Settings);
  app.db_path = path;
  app.current_user->id = history::kCashier;
  return app;
}

// The statements `op` runs on the file, recorded once.
std::vector<trace::Statement> statements_of(const std::function<bool()>& op) {
  trace::Recorder::instance().start();
  const bool ok = op();
  auto statements = trace::Recorder::instance().stop();
  if (!ok) std::abort();
  return statements;
}

// The same statements on another file.
std::vector<trace::Statement> on_file(std::vector<trace::Statement> statements,
                                      const std::string& file) {
  for (auto& s : statements) s.file = file;
  return statements;
}

// What a screen's press is timed against: the statements it waits for replayed bare, and the
// same on another file when given.
struct Statements {
  std::vector<trace::Statement> now;
  std::vector<trace::Statement> before{};
  const char* before_name = nullptr;
};

// From the settings screen, and after `prepare`, `open` pressed and timed to its list or panel
// drawn, then `back` pressed untimed; as drawn and with widgets for every row, beside the
// screen's statements replayed.
void press_against_statements(benchmark::State& state, const std::function<void(Drawn&)>& prepare,
                              const Message& open, const Message& back, const Statements& bare) {
  BackOfficeFile& f = back_office_file();
  Host lazy_host, eager_host;  // a window each, both at the program's size
  App lazy_app = signed_in_on(f.path);
  App eager_app = signed_in_on(f.path);
  Drawn lazy(lazy_host, lazy_app, as_drawn);
  Drawn eager(eager_host, eager_app, every_cell_made);
  prepare(lazy);
  prepare(eager);
  Times sum;
  auto replay = [](const std::vector<trace::Statement>& statements) {
    return millis([&] {
      if (!trace::replay(statements)) std::abort();
    });
  };
  for (auto _ : state) {
    sum["screen_ms"] += millis([&] { lazy.press(open); });
    lazy.press(back);
    sum["every_cell_screen_ms"] += millis([&] { eager.press(open); });
    eager.press(back);
    sum["statements_ms"] += replay(bare.now);
    if (bare.before_name) sum[bare.before_name] += replay(bare.before);
  }
  for (const auto& [name, ms] : sum)
    state.counters[name] = ms / static_cast<double>(state.iterations());
}

// A screen's button in the navigation bar pressed on the settings screen.
void opened_from_settings(benchmark::State& state, Screen screen, const Statements& bare) {
  press_against_statements(
      state, [](Drawn&) {}, Message::ScreenSelected{screen},
      Message::ScreenSelected{Screen::Settings}, bare);
}

void BM_ReceiptsScreen(benchmark::State& state) {
  const std::string path = back_office_file().path;
  opened_from_settings(state, Screen::Receipts,
                       {statements_of([&] { return load_receipt_history(path).has_value(); })});
}
BENCHMARK(BM_ReceiptsScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// "Preview" on the newest receipt over the list of 200, timed to the panel drawn, then closed.
void BM_ReceiptPreview(benchmark::State& state) {
  BackOfficeFile& f = back_office_file();
  const int64_t sale = f.newest_sale;
  press_against_statements(
      state, [](Drawn& d) { d.press(Message::ScreenSelected{Screen::Receipts}); },
      Message::ReceiptPreviewPressed{sale}, Message::ReceiptPreviewClosed{},
      {statements_of([&] { return preview_receipt(f.path, sale).has_value(); })});
}
BENCHMARK(BM_ReceiptPreview)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TablesScreen(benchmark::State& state) {
  const std::string path = back_office_file().path;
  opened_from_settings(state, Screen::Tables,
                       {statements_of([&] { return load_tables(path).has_value(); })});
}
BENCHMARK(BM_TablesScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// The open shift of 50,000 sales; the statements also where no index holds a shift's sums.
void BM_ShiftsScreen(benchmark::State& state) {
  BackOfficeFile& f = back_office_file();
  auto now = statements_of([&] { return load_shift_data(f.path, history::kCashier).has_value(); });
  auto before = on_file(now, f.without_index);
  opened_from_settings(state, Screen::Shifts,
                       {std::move(now), std::move(before), "statements_without_index_ms"});
}
BENCHMARK(BM_ShiftsScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Closing that shift: the operation, its statements replayed, and those on the file without the
// index; the shift is opened again, untimed, after each.
void BM_ShiftClose(benchmark::State& state) {
  BackOfficeFile& f = back_office_file();
  const std::string reopen =
      "UPDATE shifts SET closing_cash_cents = NULL, expected_cash_cents = NULL, variance_cents = "
      "NULL, closed_at = NULL WHERE id = " +
      std::to_string(f.open_shift);
  auto close = [&](const std::string& file) {
    return close_shift(file, history::kCashier, 100'000).has_value();
  };
  const auto statements = statements_of([&] { return close(f.path); });
  run_sql(f.path, reopen);
  const auto without = statements_of([&] { return close(f.without_index); });
  run_sql(f.without_index, reopen);
  Times sum;
  for (auto _ : state) {
    sum["close_ms"] += millis([&] {
      if (!close(f.path)) std::abort();
    });
    run_sql(f.path, reopen);
    sum["statements_ms"] += millis([&] {
      if (!trace::replay(statements)) std::abort();
    });
    run_sql(f.path, reopen);
    sum["statements_without_index_ms"] += millis([&] {
      if (!trace::replay(without)) std::abort();
    });
    run_sql(f.without_index, reopen);
  }
  for (const auto& [name, ms] : sum)
    state.counters[name] = ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShiftClose)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  trace::Recorder::instance().install();
  return run_benchmarks(argc, argv);
}
