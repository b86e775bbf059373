// Years of sales against the operations people wait for. For files of 1,000, 100,000 and
// 1,000,000 sales (QV_HISTORY_SALES, e.g. "1000,100000", chooses others), each operation is
// timed beside the bare statements it runs, replayed through the SQLite C API: the operation
// and its baseline alternately, on each file in turn, in one loop; medians. Goals at the largest
// file: every operation a cashier waits for within 2x its time at the smallest and under 50 ms; the
// report under 1 s at 100,000 and under 1.5 s at 1,000,000; the start-up load within 1.5x its time
// at the smallest; the backup within 2x a bare online copy of the same file. The report's baseline
// is its statements as first written, a pass over the sales per figure; the backup's a bare copy
// with no check; the others' their own statements. QV_HISTORY_REFUND_EVERY (default 100) sets
// how many sales there are to one refunded sale.

#include <argon2.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "database/backup.h"
#include "database/checkout.h"
#include "database/initial_load.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/restore.h"
#include "database/setup_and_sign_in.h"
#include "database/shifts.h"
#include "history_file.h"
#include "models/initial_data.h"
#include "models/orders.h"
#include "models/report.h"
#include "models/shifts.h"
#include "models/user.h"
#include "side_by_side.h"
#include "statement_trace.h"

namespace fs = std::filesystem;

namespace {

std::vector<int64_t> sizes() {
  return history::sizes_from_env("QV_HISTORY_SALES", "1000,100000,1000000");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int64_t value(const std::string& path, const char* sql) {
  sqlite3* db = trace::open_bare(path);
  if (db == nullptr) std::abort();
  const int64_t v = history::query_int(db, sql);
  sqlite3_close(db);
  return v;
}

void run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = trace::open_bare(path);
  if (db == nullptr) std::abort();
  history::exec(db, "PRAGMA foreign_keys = ON");
  history::exec(db, sql);
  sqlite3_close(db);
}

// The file of one size.
struct HistoryFile {
  int64_t sales = 0;
  fs::path dir;
  std::string path;
  std::string backup;  // a backup taken before the restores
  int64_t open_shift = 0;
  int64_t last_sale = 0;
  double build_seconds = 0;

  explicit HistoryFile(int64_t n) : sales(n) {
    dir = fs::temp_directory_path() /
          ("qv-bench-history-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    build_seconds = millis([&] { history::build(path, n); }) / 1000;
    open_shift = value(path, "SELECT id FROM shifts WHERE closed_at IS NULL");
    last_sale = value(path, "SELECT MAX(id) FROM sales");
    std::fprintf(stderr, "%lld sales: built in %.1f s, %.0f MB\n", static_cast<long long>(n),
                 build_seconds, static_cast<double>(fs::file_size(path)) / 1e6);
  }
  ~HistoryFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Every size's file, built when first asked for and kept until the program ends.
HistoryFile& file_of(int64_t sales) {
  static std::map<int64_t, std::unique_ptr<HistoryFile>> files;
  auto& f = files[sales];
  if (!f) f = std::make_unique<HistoryFile>(sales);
  return *f;
}

// The newest sale and order: what a writing operation adds lies above them.
struct Watermark {
  int64_t sale = 0, order = 0;
  static Watermark of(const std::string& path) {
    return {value(path, "SELECT COALESCE(MAX(id),0) FROM sales"),
            value(path, "SELECT COALESCE(MAX(id),0) FROM orders")};
  }
};

// A replayed write names the rows of the round it was recorded on: the order and sale of that
// round stay, without lines, until the operation's rounds are done, so that the replay's lines
// refer to rows that exist. Every round's own rows go again.
class Anchors {
 public:
  explicit Anchors(const std::string& path) : path_(path), before_(Watermark::of(path)) {}
  ~Anchors() { remove_above(before_, before_); }
  void recorded() {
    after_ = Watermark::of(path_);
    reset();
  }
  void reset() const { remove_above(before_, after_); }

 private:
  // Lines above `lines`, rows above `rows`.
  void remove_above(const Watermark& lines, const Watermark& rows) const {
    run_sql(path_, "DELETE FROM sale_items WHERE sale_id > " + std::to_string(lines.sale) +
                       "; DELETE FROM order_items WHERE order_id > " + std::to_string(lines.order) +
                       "; DELETE FROM sales WHERE id > " + std::to_string(rows.sale) +
                       "; DELETE FROM orders WHERE id > " + std::to_string(rows.order) + ";");
  }
  std::string path_;
  Watermark before_, after_;
};

void remove_copies(const HistoryFile& f, const std::string& keep) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(f.dir / "quorvanta-backups", ec))
    if (e.path().string() != keep) fs::remove(e.path(), ec);
}

struct Operation {
  const char* name;
  bool cashier_waits;
  std::function<bool(HistoryFile&)> run;
  // Adds orders and sales, which go again after each round.
  bool writes_orders = false;
  // After each run of the operation and of its baseline.
  std::function<void(HistoryFile&)> reset = [](HistoryFile&) {};
  // Work of the baseline besides the replayed statements.
  std::function<void(HistoryFile&)> bare_extra = [](HistoryFile&) {};
  // A baseline of its own instead of the replay.
  std::function<bool(HistoryFile&)> bare = nullptr;
  // Once, before the first round.
  std::function<bool(HistoryFile&)> prepare = [](HistoryFile&) { return true; };
};

CheckoutRequest three_line_cart() {
  CheckoutRequest req;
  req.cashier_user_id = history::kCashier;
  req.service_type = ServiceType::Takeaway;
  req.payment_method = PaymentMethod::Cash;
  for (int64_t item = 1; item <= 3; ++item) {
    req.lines.push_back({.menu_item_id = item, .quantity = 2, .unit_price_cents = 0});
  }
  req.lines[0].unit_price_cents = 250;
  req.lines[1].unit_price_cents = 400;
  req.lines[2].unit_price_cents = 320;
  req.totals.subtotal_cents = 2 * (250 + 400 + 320);
  req.totals.total_cents = req.totals.subtotal_cents;
  return req;
}

OrderDraft held_cart() {
  OrderDraft d;
  d.status = OrderStatus::Open;
  d.service_type = ServiceType::Takeaway;
  d.cashier_user_id = history::kCashier;
  const char* names[] = {"Espresso", "Iced Latte", "Croissant"};
  const int64_t prices[] = {250, 400, 320};
  for (int64_t i = 0; i < 3; ++i) {
    OrderLine line;
    line.item = {.id = i + 1,
                 .name = names[i],
                 .category_id = 1,
                 .category = "Coffee",
                 .price_cents = prices[i],
                 .status = MenuItemStatus::Active};
    line.quantity = 2;
    d.lines.push_back(line);
    d.totals.subtotal_cents += 2 * prices[i];
  }
  d.totals.total_cents = d.totals.subtotal_cents;
  return d;
}

// Copies through SQLite's backup into a fresh file; with `check`, runs that check on the copy.
bool bare_copy(const std::string& from, const std::string& to, const char* check) {
  sqlite3* src = trace::open_bare(from);
  sqlite3* dst = nullptr;
  sqlite3_open(to.c_str(), &dst);
  sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
  const bool copied = b != nullptr && sqlite3_backup_step(b, -1) == SQLITE_DONE;
  sqlite3_backup_finish(b);
  const bool ok = copied && trace::run_bare(dst, "PRAGMA journal_mode=DELETE") &&
                  (check == nullptr || trace::run_bare(dst, check));
  sqlite3_close(dst);
  sqlite3_close(src);
  return ok;
}

// The report's twelve statements as first written: a pass over the sales for each all-time
// figure, and every refund grouped for the newest sales.
const char* const kReportAsWritten[] = {
    "SELECT COUNT(*) AS orders, COALESCE(SUM(total_cents),0) revenue_cents, "
    "COALESCE(SUM(subtotal_cents),0) gross_cents, COALESCE(SUM(discount_cents),0) discount_cents, "
    "COALESCE(SUM(service_charge_cents),0) service_charge_cents, COALESCE(SUM(tax_cents),0) "
    "tax_cents, COALESCE(SUM(tip_cents),0) tip_cents FROM sales ",
    "SELECT COALESCE(SUM(amount_cents),0) FROM refunds ",
    "SELECT COALESCE(SUM(si.quantity), 0) FROM sale_items si JOIN sales s ON s.id = si.sale_id ",
    "SELECT COUNT(*) AS orders, COALESCE(SUM(total_cents),0) revenue_cents, "
    "COALESCE(SUM(subtotal_cents),0) gross_cents, COALESCE(SUM(discount_cents),0) discount_cents, "
    "COALESCE(SUM(service_charge_cents),0) service_charge_cents, COALESCE(SUM(tax_cents),0) "
    "tax_cents, COALESCE(SUM(tip_cents),0) tip_cents FROM sales WHERE date(created_at, "
    "'localtime') = date('now', 'localtime')",
    "SELECT COALESCE(SUM(amount_cents),0) FROM refunds WHERE date(created_at, 'localtime') = "
    "date('now', 'localtime')",
    "SELECT COALESCE(SUM(si.quantity), 0) FROM sale_items si JOIN sales s ON s.id = si.sale_id "
    "WHERE date(s.created_at, 'localtime') = date('now', 'localtime')",
    "SELECT s.service_type AS label, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.service_type ORDER BY revenue_cents DESC",
    "SELECT s.payment_method AS label, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.payment_method ORDER BY revenue_cents DESC",
    "SELECT COALESCE(u.name, 'Historical / unknown') AS label, COUNT(*) AS orders, "
    "COALESCE(SUM(s.total_cents - COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT "
    "JOIN users u ON u.id = s.cashier_user_id LEFT JOIN (SELECT sale_id, SUM(amount_cents) "
    "refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY s.cashier_user_id, "
    "u.name ORDER BY revenue_cents DESC",
    "SELECT m.name, SUM(si.quantity) AS quantity, SUM(si.quantity * si.unit_price_cents) AS "
    "revenue_cents FROM sale_items si JOIN menu_items m ON m.id = si.menu_item_id GROUP BY m.id, "
    "m.name ORDER BY quantity DESC, revenue_cents DESC LIMIT 10",
    "SELECT s.id, s.total_cents, s.service_type, s.table_number, COALESCE(u.name, 'Historical / "
    "unknown') AS cashier, s.payment_method, COALESCE(r.refunded,0) AS refunded_cents, "
    "s.created_at FROM sales s LEFT JOIN users u ON u.id = s.cashier_user_id LEFT JOIN (SELECT "
    "sale_id, SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id ORDER "
    "BY s.id DESC LIMIT 50",
    "SELECT COALESCE(u.name, 'Unknown') actor, a.action, a.entity_type, a.entity_id, a.details, "
    "a.created_at FROM audit_log a LEFT JOIN users u ON u.id=a.actor_user_id ORDER BY a.id DESC "
    "LIMIT 100",
};

bool report_as_written(const std::string& path) {
  sqlite3* db = trace::open_bare(path);
  if (db == nullptr) return false;
  history::exec(db, "PRAGMA foreign_keys = ON");
  bool ok = true;
  for (const char* sql : kReportAsWritten) ok = ok && trace::run_bare(db, sql);
  sqlite3_close(db);
  return ok;
}

std::vector<Operation> operations() {
  static std::vector<trace::Statement> start_up_statements;
  return {
      {.name = "start-up load",
       .cashier_waits = true,
       .run =
           [](HistoryFile& f) {
             auto d = load_initial(f.path);
             return d && d->menu_items.size() == history::kMenuItems;
           }},
      {.name = "sign-in",
       .cashier_waits = true,
       .run =
           [](HistoryFile& f) {
             return sign_in(f.path, "cashier1", history::kPassword).has_value();
           },
       .bare_extra =
           [](HistoryFile& f) {
             static std::string hash;
             if (hash.empty()) {
               sqlite3* db = trace::open_bare(f.path);
               sqlite3_stmt* s = nullptr;
               sqlite3_prepare_v2(db, "SELECT password_hash FROM users WHERE id = 1", -1, &s,
                                  nullptr);
               sqlite3_step(s);
               hash = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
               sqlite3_finalize(s);
               sqlite3_close(db);
             }
             if (argon2id_verify(hash.c_str(), history::kPassword,
                                 std::strlen(history::kPassword)) != ARGON2_OK)
               std::abort();
           }},
      {.name = "checkout",
       .cashier_waits = true,
       .run = [](HistoryFile& f) { return checkout(f.path, three_line_cart()).has_value(); },
       .writes_orders = true},
      {.name = "hold",
       .cashier_waits = true,
       .run = [](HistoryFile& f) { return save_order(f.path, held_cart()).has_value(); },
       .writes_orders = true},
      {.name = "open orders",
       .cashier_waits = true,
       .run =
           [](HistoryFile& f) {
             auto o = load_open_orders(f.path);
             return o && o->size() == 6;
           }},
      {.name = "Shifts load",
       .cashier_waits = true,
       .run =
           [](HistoryFile& f) {
             auto s = load_shift_data(f.path, history::kCashier);
             return s && s->open_shift.has_value();
           }},
      {.name = "shift close",
       .cashier_waits = true,
       .run =
           [](HistoryFile& f) {
             auto s = close_shift(f.path, history::kCashier, 50'000);
             return s && !s->open_shift.has_value();
           },
       .reset =
           [](HistoryFile& f) {
             run_sql(f.path,
                     "UPDATE shifts SET closing_cash_cents = NULL, expected_cash_cents = NULL, "
                     "variance_cents = NULL, closed_at = NULL WHERE id = " +
                         std::to_string(f.open_shift));
           }},
      {.name = "receipt history",
       .cashier_waits = true,
       .run =
           [](HistoryFile& f) {
             auto h = load_receipt_history(f.path);
             return h && h->size() == static_cast<size_t>(std::min<int64_t>(200, f.sales));
           }},
      {.name = "receipt preview",
       .cashier_waits = true,
       .run = [](HistoryFile& f) { return preview_receipt(f.path, f.last_sale - 10).has_value(); }},
      {.name = "report",
       .cashier_waits = false,
       .run =
           [](HistoryFile& f) {
             auto r = load_report_data(f.path);
             return r && r->all_time.orders == f.sales &&
                    r->today.orders == std::min<int64_t>(f.sales, history::kSalesPerDay);
           },
       .bare = [](HistoryFile& f) { return report_as_written(f.path); }},
      {.name = "backup",
       .cashier_waits = false,
       .run = [](HistoryFile& f) { return create_backup(f.path).has_value(); },
       .reset = [](HistoryFile& f) { remove_copies(f, f.backup); },
       .bare =
           [](HistoryFile& f) {
             return bare_copy(f.path, (f.dir / "bare-backup.db").string(), nullptr) &&
                    (fs::remove(f.dir / "bare-backup.db"), true);
           }},
      {.name = "restore",
       .cashier_waits = false,
       .run = [](HistoryFile& f) { return restore_backup(f.path, f.backup).has_value(); },
       .reset = [](HistoryFile& f) { remove_copies(f, f.backup); },
       .bare =
           [](HistoryFile& f) {
             // The chosen file copied into place and checked, then loaded as at start-up.
             const std::string part = f.path + ".bare";
             if (!bare_copy(f.backup, part, "PRAGMA integrity_check")) return false;
             fs::rename(part, f.path);
             return trace::replay(start_up_statements);
           },
       .prepare =
           [](HistoryFile& f) {
             auto b = create_backup(f.path);
             if (!b) return false;
             f.backup = b->path;
             trace::Recorder::instance().start();
             const bool loaded = load_initial(f.path).has_value();
             start_up_statements = trace::Recorder::instance().stop();
             return loaded;
           }},
  };
}

struct Figure {
  double op_ms = 0, bare_ms = 0;
};
// By operation, then by size.
std::map<std::string, std::map<int64_t, Figure>>& figures() {
  static std::map<std::string, std::map<int64_t, Figure>> f;
  return f;
}

// One size's file under one operation: its recorded statements and its times.
struct Session {
  HistoryFile* file;
  std::optional<Anchors> anchors;
  std::vector<trace::Statement> statements;
  std::vector<double> ops, bares;
};

// Rounds of the operation and its baseline, alternately, on every size in turn, so that the
// machine's load drifts over all alike: about six seconds of the operation, at least three
// rounds and at most 21.
void run(benchmark::State& state, const Operation& op) {
  std::vector<Session> sessions;
  for (int64_t n : sizes()) sessions.push_back({&file_of(n), std::nullopt, {}, {}, {}});
  double first_ms = 0;
  for (auto& s : sessions) {
    HistoryFile& f = *s.file;
    if (!op.prepare(f)) {
      state.SkipWithError("could not prepare the operation");
      return;
    }
    if (op.writes_orders) s.anchors.emplace(f.path);
    // The statements are recorded once, on a round of their own.
    trace::Recorder::instance().start();
    bool recorded = false;
    first_ms += millis([&] { recorded = op.run(f); });
    s.statements = trace::Recorder::instance().stop();
    op.reset(f);
    if (s.anchors) s.anchors->recorded();
    if (!recorded) {
      state.SkipWithError("the operation failed");
      return;
    }
  }
  const int rounds = static_cast<int>(std::clamp(6000 / std::max(first_ms, 1.0), 3.0, 21.0));
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      for (auto& s : sessions) {
        HistoryFile& f = *s.file;
        auto reset = [&] {
          op.reset(f);
          if (s.anchors) s.anchors->reset();
        };
        bool ok = true;
        s.ops.push_back(millis([&] { ok = op.run(f); }));
        reset();
        s.bares.push_back(millis([&] {
          ok = ok && (op.bare ? op.bare(f) : trace::replay(s.statements));
          if (!op.bare) op.bare_extra(f);
        }));
        reset();
        if (!ok) {
          state.SkipWithError("a round failed");
          return;
        }
      }
    }
  }
  for (auto& s : sessions) {
    Figure& fig = figures()[op.name][s.file->sales];
    fig = {median(s.ops), median(s.bares)};
    const std::string n = std::to_string(s.file->sales);
    state.counters["ms_" + n] = fig.op_ms;
    state.counters["bare_ms_" + n] = fig.bare_ms;
  }
  state.counters["rounds"] = rounds;
}

std::string ms(double v) {
  char buf[32];
  if (v >= 1000)
    std::snprintf(buf, sizeof buf, "%.2f s", v / 1000);
  else if (v >= 10)
    std::snprintf(buf, sizeof buf, "%.0f ms", v);
  else
    std::snprintf(buf, sizeof buf, "%.2f ms", v);
  return buf;
}

// The operation's goal at the sizes measured, and whether it was met.
std::string verdict(const Operation& op, const std::map<int64_t, Figure>& by_size) {
  if (by_size.size() < 2) return "";
  const auto& [small, first] = *by_size.begin();
  const auto& [large, last] = *by_size.rbegin();
  (void)small;
  auto yes = [](bool met) { return met ? "met" : "NOT met"; };
  if (std::string_view(op.name) == "report") {
    std::string out;
    if (by_size.contains(100'000))
      out += std::string("<1 s at 100k: ") + yes(by_size.at(100'000).op_ms < 1000) + "; ";
    if (large >= 1'000'000) out += std::string("<1.5 s at 1M: ") + yes(last.op_ms < 1500);
    return out;
  }
  if (std::string_view(op.name) == "backup")
    return std::string("<=2x the bare copy at the largest: ") + yes(last.op_ms <= 2 * last.bare_ms);
  if (std::string_view(op.name) == "start-up load")
    return std::string("<=1.5x smallest: ") + yes(last.op_ms <= 1.5 * first.op_ms);
  if (!op.cashier_waits) return "-";
  return std::string("<=2x smallest and <50 ms: ") +
         yes(last.op_ms <= 2 * first.op_ms && last.op_ms < 50);
}

class TableReporter : public benchmark::ConsoleReporter {
 public:
  explicit TableReporter(std::vector<Operation> ops) : ops_(std::move(ops)) {}
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-16s", "operation");
    for (int64_t n : sizes())
      std::printf(" | %-22s", (std::to_string(n) + " sales (bare)").c_str());
    std::printf(" | goal\n");
    for (const auto& op : ops_) {
      const auto& by_size = figures()[op.name];
      std::printf("%-16s", op.name);
      for (int64_t n : sizes()) {
        const auto it = by_size.find(n);
        const std::string cell =
            it == by_size.end() ? "-" : ms(it->second.op_ms) + " (" + ms(it->second.bare_ms) + ")";
        std::printf(" | %-22s", cell.c_str());
      }
      std::printf(" | %s\n", verdict(op, by_size).c_str());
    }
  }

 private:
  std::vector<Operation> ops_;
};

}  // namespace

int main(int argc, char** argv) {
  trace::Recorder::instance().install();
  const auto ops = operations();
  for (const auto& op : ops)
    benchmark::RegisterBenchmark((std::string("history/") + op.name).c_str(),
                                 [&op](benchmark::State& s) { run(s, op); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  TableReporter reporter(ops);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
