// A restore checks, migrates and reads the chosen file through every screen's queries, and
// compares its tables with the program's, before it keeps a safety copy and puts the file in
// place; this sets its cost for a file of 100,000 sales beside a bare SQLite online backup of
// the same file, timed alternately in one loop, with the comparison of tables by itself.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "database/access/statement.h"
#include "database/initial_load.h"
#include "database/restore.h"
#include "database/restore_checks.h"
#include "models/initial_data.h"
#include "side_by_side.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSales = 100'000;

// The sales of a few years: two lines each, cashiers, shifts, some refunds. The stored
// passwords are of the program's form, as a restore requires of an administrator's.
constexpr const char* kFillSql = R"(
  INSERT INTO restaurant (id, name) VALUES (1, 'Bench Grill');
  INSERT INTO users (name, username, password_hash, role) SELECT column1, column2,
    '$argon2id$v=19$m=19456,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$' || 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA',
    column3 FROM (VALUES ('Ann', 'ann', 'admin'), ('Sam', 'sam', 'staff'), ('Noy', 'noy', 'staff'));
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
    INSERT INTO shifts (cashier_user_id, opening_float_cents, closing_cash_cents,
                        expected_cash_cents, variance_cents, opened_at, closed_at)
    SELECT 1 + i % 3, 10000, 10000, 10000, 0, datetime('2022-01-01', '+' || i || ' days'),
           datetime('2022-01-01', '+' || i || ' days', '+8 hours') FROM n;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
    INSERT INTO sales (total_cents, subtotal_cents, service_type, table_number, cashier_user_id,
                       shift_id, payment_method, created_at)
    SELECT 650 + i % 900, 650 + i % 900, CASE i % 3 WHEN 0 THEN 'Takeaway' ELSE 'Dine in' END,
           CASE i % 3 WHEN 0 THEN NULL ELSE 1 + i % 8 END, 1 + i % 3, 1 + i % 300,
           CASE i % 4 WHEN 0 THEN 'card' ELSE 'cash' END,
           datetime('2022-01-01', '+' || (i * 90) || ' minutes') FROM n;
  INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents, modifiers)
    SELECT id, 1 + id % 11, 1, 250, '' FROM sales;
  INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents, modifiers)
    SELECT id, 1 + (id + 5) % 11, 2, 200, 'no sugar' FROM sales;
  INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by)
    SELECT id, 100, 'cash', 'Cold', 1 FROM sales WHERE id % 500 = 0;
)";

struct BenchFiles {
  fs::path dir;
  std::string live, chosen, bare_copy;

  BenchFiles() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("qv-bench-restore-" + std::to_string(rd()));
    fs::create_directories(dir);
    live = (dir / "quorvanta.db").string();
    chosen = (dir / "chosen.db").string();
    bare_copy = (dir / "bare-copy.db").string();
    if (!fill()) std::fprintf(stderr, "could not build the benchmark database\n");
  }
  ~BenchFiles() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  bool fill() const {
    if (!load_initial(live) || !load_initial(chosen)) return false;
    auto conn = db::connect(chosen);
    if (!conn || !db::execute_batch(*conn, kFillSql)) return false;
    return db::query_value<int64_t>(*conn, "SELECT COUNT(*) FROM sales").value_or(0) == kSales;
  }

  // The safety copies pile up a file of the live one's size per restore.
  void drop_copies() const {
    std::error_code ec;
    fs::remove_all(dir / "quorvanta-backups", ec);
    fs::remove(bare_copy, ec);
  }
};

// What the restore's own copy of the chosen file costs by itself: SQLite's online backup into
// a new file, nothing checked.
bool bare_backup(const std::string& from, const std::string& to) {
  sqlite3* src = nullptr;
  sqlite3* dest = nullptr;
  bool ok = sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    ok = b != nullptr && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
  }
  sqlite3_close(dest);
  sqlite3_close(src);
  return ok;
}

// The comparison of the chosen file's tables with what the migrations make of an empty file.
bool tables_compared(const std::string& file) {
  auto conn = db::connect_read_only(file);
  return conn && check_table_definitions(*conn).has_value();
}

void BM_RestoreBesideBareBackup(benchmark::State& state) {
  BenchFiles files;
  double restore_ms = 0, bare_ms = 0, tables_ms = 0;
  for (auto _ : state) {
    bool restored = false, copied = false, compared = false;
    restore_ms += millis([&] { restored = restore_backup(files.live, files.chosen).has_value(); });
    bare_ms += millis([&] { copied = bare_backup(files.chosen, files.bare_copy); });
    tables_ms += millis([&] { compared = tables_compared(files.chosen); });
    files.drop_copies();
    if (!restored || !copied || !compared) {
      state.SkipWithError(!restored ? "restore failed"
                          : !copied ? "bare backup failed"
                                    : "tables differ");
      return;
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["restore_ms"] = restore_ms / n;
  state.counters["bare_backup_ms"] = bare_ms / n;
  state.counters["table_checks_ms"] = tables_ms / n;
  state.counters["ratio"] = restore_ms / bare_ms;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(files.chosen)) / 1e6;
}
BENCHMARK(BM_RestoreBesideBareBackup)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
