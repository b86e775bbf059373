// One checkout of a 10-line cart beside the smallest write transaction on the same file
// (BEGIN; one INSERT; COMMIT). Both wait for the same commit to reach the disk, so the
// difference is what the checkout adds: its connection, checks and twenty-odd statements.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/access/connection.h"
#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/checkout.h"
#include "database/schema/migrations.h"
#include "side_by_side.h"

namespace {

struct CheckoutFile {
  std::filesystem::path dir;
  std::string path;
  int64_t cashier = 0;

  CheckoutFile() {
    dir = std::filesystem::temp_directory_path() /
          ("qv-bench-checkout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    auto conn = db::connect(path);
    if (!conn || !run_migrations(*conn)) std::abort();
    if (!db::execute(*conn,
                     "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, ?)",
                     {"Ann", "ann", "not a hash", "staff"}) ||
        !db::execute(*conn, "CREATE TABLE bench_rows (n INTEGER NOT NULL)"))
      std::abort();
    cashier = conn->last_insert_rowid();
  }
  ~CheckoutFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// One file for both benchmarks: it is removed when the program ends.
const CheckoutFile& checkout_file() {
  static const CheckoutFile f;
  return f;
}

CheckoutRequest ten_line_cart(int64_t cashier) {
  CheckoutRequest req;
  req.cashier_user_id = cashier;
  req.service_type = ServiceType::Takeaway;
  for (int64_t item = 1; item <= 10; ++item) {
    req.lines.push_back({.menu_item_id = item,
                         .quantity = 2,
                         .unit_price_cents = 100 * item,
                         .modifiers = "no sugar"});
    req.totals.subtotal_cents += 200 * item;
  }
  req.totals.total_cents = req.totals.subtotal_cents;
  return req;
}

Status minimal_transaction(db::Connection& conn, int64_t n) {
  QV_TRY(auto tx, db::Transaction::begin(conn));
  QV_CHECK(db::execute(conn, "INSERT INTO bench_rows (n) VALUES (?)", {n}));
  return tx.commit();
}

void pay(benchmark::State& state, const std::string& path, const CheckoutRequest& cart) {
  auto sale = checkout(path, cart);
  if (!sale) state.SkipWithError(sale.error().c_str());
  benchmark::DoNotOptimize(sale);
}

void BM_CheckoutBesideMinimalTransaction(benchmark::State& state) {
  const CheckoutFile& f = checkout_file();
  const CheckoutRequest cart = ten_line_cart(f.cashier);
  auto held = db::connect(f.path);
  if (!held) std::abort();
  int64_t n = 0;
  run_side_by_side(
      state, "checkout", [&] { pay(state, f.path, cart); }, "minimal_tx",
      [&] {
        auto done = minimal_transaction(*held, ++n);
        if (!done) state.SkipWithError(done.error().c_str());
      });
}

// The same with a baseline that opens its own connection, as every store operation does.
void BM_CheckoutBesideMinimalOperation(benchmark::State& state) {
  const CheckoutFile& f = checkout_file();
  const CheckoutRequest cart = ten_line_cart(f.cashier);
  int64_t n = 0;
  run_side_by_side(
      state, "checkout", [&] { pay(state, f.path, cart); }, "minimal_tx_own_connection",
      [&] {
        auto conn = db::connect(f.path);
        auto done = conn ? minimal_transaction(*conn, ++n) : Status(fail(conn.error()));
        if (!done) state.SkipWithError(done.error().c_str());
      });
}

}  // namespace

BENCHMARK(BM_CheckoutBesideMinimalTransaction)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_CheckoutBesideMinimalOperation)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
