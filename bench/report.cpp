// The sales report on a file with a restaurant's year of sales, beside the statements it runs
// replayed through the bare SQLite C API. Goal: the report
// under 300 ms and within 1.5 times the bare statements.
// The report on years of sales (a million, one in five refunded), beside one bare scan of the
// sales and one of their lines, the least any report of all time reads. Goal: within 2 times the
// two scans. The file is built once and kept in the temporary folder for later runs.
// The export of the report's 50 recent sales: the PDF (shaping, font subset, qpdf writer, the
// file written and flushed) beside the CSV of the same rows written the same way. Goal: the PDF
// under 50 ms.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/initial_load.h"
#include "database/reports.h"
#include "export/csv.h"
#include "export/pdf.h"
#include "history_file.h"
#include "models/initial_data.h"
#include "models/report.h"
#include "models/table_number.h"
#include "side_by_side.h"
#include "statement_trace.h"

namespace {

constexpr int kSales = 100'000;
constexpr int kLinesPerSale = 3;
constexpr int kRefunds = 2'000;
constexpr int kAuditRows = 5'000;
constexpr int kCashiers = 8;
constexpr int kExtraMenuItems = 189;  // 200 items with the eleven seeds
constexpr int kSecondsBetweenSales = 300;

// Runs one prepared insert per row; any failure ends the benchmark's set-up.
template <class Values>
void insert_rows(db::Connection& conn, const char* sql, int count, Values values) {
  auto stmt = db::Statement::prepare(conn, sql);
  if (!stmt) std::abort();
  for (int i = 1; i <= count; ++i)
    if (!stmt->bind_all(values(i)) || !stmt->run() || !stmt->reset()) std::abort();
}

struct ReportFile {
  std::filesystem::path dir;
  std::string path;

  ReportFile() {
    dir = std::filesystem::temp_directory_path() / ("qv-bench-report-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "quorvanta.db").string();
    if (!load_initial(path)) std::abort();
    auto conn = db::connect(path);
    if (!conn) std::abort();
    auto tx = db::Transaction::begin(*conn);
    if (!tx) std::abort();
    fill(*conn);
    if (!tx->commit()) std::abort();
  }
  ~ReportFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  static void fill(db::Connection& c) {
    insert_rows(c,
                "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, 'x', "
                "'staff')",
                kCashiers, [](int i) {
                  return db::Params{"Cashier " + std::to_string(i), "cashier" + std::to_string(i)};
                });
    insert_rows(c,
                "INSERT INTO menu_items (id, name, category, category_id, price_cents) VALUES (?, "
                "?, 'Drinks', (SELECT id FROM menu_categories WHERE name = 'Drinks'), ?)",
                kExtraMenuItems, [](int i) {
                  return db::Params{11 + i, "Dish " + std::to_string(i), 100 + i};
                });
    const time_t now = time(nullptr);
    const char* methods[] = {"cash", "card", "bank_transfer", "other"};
    const char* services[] = {"Dine in", "Takeaway", "Delivery"};
    // The newest sale is the last one, a few minutes ago; the oldest about a year back.
    insert_rows(c,
                "INSERT INTO sales (total_cents, service_type, table_number, created_at, "
                "cashier_user_id, payment_method, subtotal_cents, tax_cents) VALUES (?, ?, ?, ?, "
                "?, ?, ?, ?)",
                kSales, [&](int i) {
                  const bool dine_in = i % 3 == 0;
                  return db::Params{1000 + i % 5000,
                                    services[i % 3],
                                    dine_in ? std::optional<int>(1 + i % 8) : std::nullopt,
                                    history::stamp(now - time_t{kSales - i} * kSecondsBetweenSales),
                                    1 + i % (kCashiers + 1),
                                    methods[i % 4],
                                    900 + i % 5000,
                                    100};
                });
    insert_rows(c,
                "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents) VALUES "
                "(?, ?, ?, ?)",
                kSales * kLinesPerSale, [](int i) {
                  return db::Params{1 + (i - 1) / kLinesPerSale, 1 + (i * 7) % 200, 1 + i % 3,
                                    100 + i % 900};
                });
    insert_rows(c,
                "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by) VALUES "
                "(?, 100, 'cash', 'Bench', 1)",
                kRefunds, [](int i) { return db::Params{i * (kSales / kRefunds)}; });
    insert_rows(c,
                "INSERT INTO audit_log (actor_user_id, action, entity_type, entity_id, details) "
                "VALUES (?, 'reprint', 'sale', ?, 'Receipt reprint requested')",
                kAuditRows, [](int i) {
                  return db::Params{1 + i % kCashiers, i};
                });
  }
};

void BM_ReportBesideBareStatements(benchmark::State& state) {
  static const ReportFile f;
  trace::Recorder::instance().start();
  (void)load_report_data(f.path);
  const auto statements = trace::Recorder::instance().stop();
  run_side_by_side(
      state, "report",
      [&] {
        auto report = load_report_data(f.path);
        if (!report || report->all_time.orders != kSales || report->recent_sales.size() != 50 ||
            report->audit_log.size() != 100)
          state.SkipWithError(report ? "unexpected report" : report.error().c_str());
        benchmark::DoNotOptimize(report);
      },
      "bare",
      [&] {
        if (!trace::replay(statements)) state.SkipWithError("bare statements failed");
      });
}

constexpr int64_t kYearsOfSales = 1'000'000;
constexpr const char* kOneInFiveRefunded = "5";

// The schema version the migrations give a new file: a kept file of another is built again.
int64_t schema_version(const std::string& path) {
  sqlite3* db = trace::open_bare(path);
  if (db == nullptr) std::abort();
  const int64_t v = history::query_int(db, "SELECT MAX(version) FROM schema_migrations");
  sqlite3_close(db);
  return v;
}

// The history file of a million sales, kept between runs under a name that says what it holds;
// it is written under another name and renamed once whole.
std::string years_of_sales_file() {
  namespace fs = std::filesystem;
  const fs::path tmp = fs::temp_directory_path();
  const fs::path probe = tmp / ("qv-bench-report-probe-" + std::to_string(getpid()));
  fs::create_directories(probe);
  if (!load_initial((probe / "quorvanta.db").string())) std::abort();
  const int64_t version = schema_version((probe / "quorvanta.db").string());
  fs::remove_all(probe);
  const fs::path dir = tmp / ("qv-bench-report-" + std::to_string(kYearsOfSales) + "-sales-v" +
                              std::to_string(version));
  const std::string path = (dir / "quorvanta.db").string();
  if (fs::exists(path)) return path;
  fs::create_directories(dir);
  const std::string part = (dir / ("part-" + std::to_string(getpid()) + ".db")).string();
  fs::remove(part);
  setenv("QV_HISTORY_REFUND_EVERY", kOneInFiveRefunded, 1);
  const double seconds = millis([&] { history::build(part, kYearsOfSales); }) / 1000;
  fs::rename(part, path);
  std::fprintf(stderr, "%s: built in %.1f s\n", path.c_str(), seconds);
  return path;
}

void BM_ReportBesideTwoScans(benchmark::State& state) {
  static const std::string path = years_of_sales_file();
  run_side_by_side(
      state, "report",
      [&] {
        auto report = load_report_data(path);
        if (!report || report->all_time.orders != kYearsOfSales)
          state.SkipWithError(report ? "unexpected report" : report.error().c_str());
        benchmark::DoNotOptimize(report);
      },
      "two_scans",
      [&] {
        sqlite3* db = trace::open_bare(path);
        const bool ok =
            db != nullptr &&
            trace::run_bare(
                db,
                "SELECT id, service_type, payment_method, cashier_user_id, total_cents, "
                "subtotal_cents, discount_cents, service_charge_cents, tax_cents, tip_cents FROM "
                "sales") &&
            trace::run_bare(
                db, "SELECT sale_id, menu_item_id, quantity, unit_price_cents FROM sale_items");
        sqlite3_close(db);
        if (!ok) state.SkipWithError("bare scans failed");
      });
}

// Every third cashier and every fourth payment label in Lao, and every third cashier in
// Vietnamese or Russian, so that both embedded fonts are used.
std::vector<RecentSale> recent_sales() {
  std::vector<RecentSale> sales;
  for (int64_t i = 0; i < 50; ++i) {
    RecentSale sale;
    sale.id = kSales - i;
    sale.total_cents = 1250 + 37 * i;
    sale.service_type = i % 2 == 0 ? "Dine in" : "Takeaway";
    if (i % 2 == 0) sale.table_number = static_cast<TableNumber>(i % 20 + 1);
    const char* other = i % 2 == 0 ? "Nguyễn Thị Hồng" : "Зоя Иванова";
    sale.cashier = i % 3 == 0 ? "ສົມໃຈ ແກ້ວມະນີ" : i % 3 == 1 ? other : "Bob \"The Boss\" Smith";
    sale.payment_method = i % 4 == 0 ? "ເງິນສົດ" : "Card";
    sale.refunded_cents = i % 10 == 0 ? 250 : 0;
    sale.created_at = "2024-05-01 12:30:45";
    sales.push_back(sale);
  }
  return sales;
}

void BM_PdfExportBesideCsvExport(benchmark::State& state) {
  const auto sales = recent_sales();
  const auto folder =
      std::filesystem::temp_directory_path() / ("qv-bench-export-" + std::to_string(getpid()));
  run_side_by_side(
      state, "pdf_export",
      [&] {
        auto path = export_sales_pdf(folder, sales);
        if (!path) state.SkipWithError(path.error().c_str());
        benchmark::DoNotOptimize(path);
      },
      "csv_export",
      [&] {
        auto path = export_sales_csv(folder, sales);
        if (!path) state.SkipWithError(path.error().c_str());
        benchmark::DoNotOptimize(path);
      });
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// The same files built in memory only: what the PDF costs without the disk.
void BM_PdfBytesBesideCsvBytes(benchmark::State& state) {
  const auto sales = recent_sales();
  run_side_by_side(
      state, "pdf_bytes",
      [&] {
        auto bytes = sales_pdf(sales);
        if (!bytes) state.SkipWithError(bytes.error().c_str());
        benchmark::DoNotOptimize(bytes);
      },
      "csv_bytes", [&] { benchmark::DoNotOptimize(sales_csv(sales)); });
}

}  // namespace

BENCHMARK(BM_ReportBesideBareStatements)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReportBesideTwoScans)->Unit(benchmark::kMillisecond)->MinTime(10.0);
BENCHMARK(BM_PdfExportBesideCsvExport)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PdfBytesBesideCsvBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  trace::Recorder::instance().install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
