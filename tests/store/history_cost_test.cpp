#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/checkout.h"
#include "database/initial_load.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/setup_and_sign_in.h"
#include "database/shifts.h"
#include "models/initial_data.h"
#include "models/report.h"
#include "models/shifts.h"
#include "models/user.h"
#include "store/sales_fixture.h"

namespace {

// Adds up SQLite's virtual machine steps of every statement run on a connection opened while
// it lives: the work a statement does, counted the same on every machine.
class StepCounter {
 public:
  StepCounter() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&on_open)); }
  ~StepCounter() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&on_open)); }
  StepCounter(const StepCounter&) = delete;
  StepCounter& operator=(const StepCounter&) = delete;

  int64_t steps_of(const std::function<void()>& work) {
    total() = 0;
    by_statement().clear();
    work();
    return total();
  }
  // The steps of the last work's runs of the statements whose text holds `part`.
  int64_t steps_of_statements_with(const std::string& part) const {
    int64_t steps = 0;
    for (const auto& [sql, n] : by_statement())
      if (sql.find(part) != std::string::npos) steps += n;
    return steps;
  }

 private:
  static int64_t& total() {
    static int64_t steps = 0;
    return steps;
  }
  static std::map<std::string, int64_t>& by_statement() {
    static std::map<std::string, int64_t> steps;
    return steps;
  }
  static int on_open(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &on_finished, nullptr);
    return SQLITE_OK;
  }
  // Each run of a statement, its counter set back for the next.
  static int on_finished(unsigned, void*, void* stmt, void*) {
    auto* s = static_cast<sqlite3_stmt*>(stmt);
    const int steps = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
    total() += steps;
    by_statement()[sqlite3_sql(s)] += steps;
    return 0;
  }
};

// The text of every statement run on a connection opened while it lives, in the order run.
class StatementLog {
 public:
  StatementLog() {
    texts().clear();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&on_open));
  }
  ~StatementLog() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&on_open)); }
  StatementLog(const StatementLog&) = delete;
  StatementLog& operator=(const StatementLog&) = delete;

  static std::vector<std::string>& texts() {
    static std::vector<std::string> run;
    return run;
  }

 private:
  static int on_open(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &on_started, nullptr);
    return SQLITE_OK;
  }
  static int on_started(unsigned, void*, void* stmt, void*) {
    texts().emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
    return 0;
  }
};

class HistoryCostTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    // Sam's day: an open shift with 20 sales, three closed shifts of 10, three open orders.
    for (int i = 0; i < 3; ++i) {
      exec(
          "INSERT INTO shifts (cashier_user_id, opening_float_cents, closing_cash_cents, "
          "expected_cash_cents, variance_cents, opened_at, closed_at) VALUES (?, 1000, 1000, "
          "1000, 0, datetime('now', '-2 days'), datetime('now', '-1 days'))",
          {staff_});
      sales_in(last_id("shifts"), 10, "datetime('now', '-1 days')");
    }
    exec("INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (?, 1000)", {staff_});
    open_shift_ = last_id("shifts");
    sales_in(open_shift_, 20, "CURRENT_TIMESTAMP");
    today_sale_ = last_id("sales");
    // SQLite looks up an AUTOINCREMENT counter among those of every table: each table has
    // its own from the start, so that the first audit row adds none during the rounds.
    exec(
        "INSERT INTO audit_log (actor_user_id, action, entity_type, entity_id, details) VALUES "
        "(?, 'reprint', 'sale', ?, 'Receipt reprint requested')",
        {staff_, today_sale_});
    for (const char* status : {"open", "sent_to_kitchen", "billing"}) {
      exec(
          "INSERT INTO orders (status, service_type, cashier_user_id, subtotal_cents, "
          "total_cents) VALUES (?, 'Takeaway', ?, 700, 700)",
          {status, staff_});
      exec("INSERT INTO order_items VALUES (?, 2, 1, 400, ''), (?, 3, 1, 300, '')",
           {last_id("orders"), last_id("orders")});
    }
  }

  int64_t last_id(const std::string& table) {
    return value<int64_t>("SELECT MAX(id) FROM " + table);
  }

  void sales_in(int64_t shift, int count, const std::string& when) {
    exec(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) INSERT INTO "
        "sales (total_cents, subtotal_cents, payment_method, shift_id, cashier_user_id, "
        "created_at) SELECT 500 + i, 500 + i, CASE i % 3 WHEN 0 THEN 'card' ELSE 'cash' END, ?, "
        "?, " +
            when + " FROM k",
        {count, shift, staff_});
    exec("INSERT INTO sale_items SELECT id, 1 + id % 11, 2, 250, '' FROM sales WHERE shift_id = ?",
         {shift});
    exec(
        "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by) SELECT id, "
        "100, 'cash', 'arranged', ? FROM sales WHERE shift_id = ? AND id % 4 = 0",
        {admin_, shift});
  }

  // Years of other cashiers' work: paid and voided orders, their sales in old shifts of Ada's,
  // every sale with two lines, one in a hundred refunded.
  void add_history(int count) {
    const int64_t first = last_id("sales") + 1, first_order = last_id("orders") + 1;
    exec(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) INSERT INTO "
        "orders (status, service_type, cashier_user_id, created_at, updated_at, subtotal_cents, "
        "total_cents) SELECT CASE WHEN i % 50 = 0 THEN 'cancelled' ELSE 'paid' END, 'Takeaway', "
        "?, datetime('now', '-900 days', '+' || i || ' minutes'), datetime('now', '-900 days', "
        "'+' || i || ' minutes'), 900, 900 FROM k",
        {count, admin_});
    exec("INSERT INTO order_items SELECT id, 1 + id % 11, 1, 400, '' FROM orders WHERE id >= ?",
         {first_order});
    exec(
        "INSERT INTO shifts (cashier_user_id, opening_float_cents, closing_cash_cents, "
        "expected_cash_cents, variance_cents, opened_at, closed_at) VALUES (?, 0, 0, 0, 0, "
        "datetime('now', '-900 days'), datetime('now', '-899 days'))",
        {admin_});
    exec(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) INSERT INTO "
        "sales (total_cents, subtotal_cents, payment_method, shift_id, cashier_user_id, "
        "service_type, created_at) SELECT 900, 900, CASE i % 4 WHEN 0 THEN 'card' ELSE 'cash' "
        "END, ?, ?, 'Dine in', datetime('now', '-900 days', '+' || i || ' minutes') FROM k",
        {count, last_id("shifts"), admin_});
    exec("INSERT INTO sale_items SELECT id, 1 + id % 11, 1, 400, '' FROM sales WHERE id >= ?",
         {first});
    exec("INSERT INTO sale_items SELECT id, 1 + (id + 5) % 11, 2, 250, '' FROM sales WHERE id >= ?",
         {first});
    exec(
        "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by, created_at) "
        "SELECT id, 100, 'cash', 'arranged', ?, created_at FROM sales WHERE id >= ? AND id % 100 "
        "= 0",
        {admin_, first});
  }

  CheckoutRequest cart() const {
    CheckoutRequest req;
    req.cashier_user_id = staff_;
    req.service_type = ServiceType::Takeaway;
    req.lines = {{.menu_item_id = 1, .quantity = 2, .unit_price_cents = 250, .modifiers = ""},
                 {.menu_item_id = 3, .quantity = 1, .unit_price_cents = 320, .modifiers = ""}};
    req.totals.subtotal_cents = req.totals.total_cents = 820;
    return req;
  }

  OrderDraft held() const {
    OrderDraft d;
    d.service_type = ServiceType::Takeaway;
    d.cashier_user_id = staff_;
    OrderLine line;
    line.item.id = 4;
    line.item.name = "Matcha Tea";
    line.item.price_cents = 450;
    d.lines = {line};
    d.totals.subtotal_cents = d.totals.total_cents = 450;
    return d;
  }

  struct Operation {
    const char* name;
    std::function<bool()> run;
  };

  // Each operation a cashier waits for, and the report's figures for today.
  std::vector<Operation> operations() {
    return {
        {"start-up load", [this] { return load_initial(path_).has_value(); }},
        {"sign-in", [this] { return sign_in(path_, "sam", kSecret).has_value(); }},
        {"checkout", [this] { return checkout(path_, cart()).has_value(); }},
        {"hold", [this] { return save_order(path_, held()).has_value(); }},
        {"open orders", [this] { return load_open_orders(path_).has_value(); }},
        {"Shifts load", [this] { return load_shift_data(path_, staff_).has_value(); }},
        {"shift close", [this] { return close_shift(path_, staff_, 5000).has_value(); }},
        {"receipt history", [this] { return load_receipt_history(path_).has_value(); }},
        {"receipt preview", [this] { return preview_receipt(path_, today_sale_).has_value(); }},
        {"today's figures",
         [this] {
           auto conn = db::connect(path_);
           return conn && report_summary(*conn, true).has_value();
         }},
    };
  }

  // What each operation's statements cost on the file as it is; the file is put back after
  // each, so that both rounds find the same day.
  std::vector<int64_t> costs() {
    std::vector<int64_t> out;
    StepCounter counter;
    for (const auto& op : operations()) {
      const int64_t sales = last_id("sales"), orders = last_id("orders");
      bool ok = false;
      out.push_back(counter.steps_of([&] { ok = op.run(); }));
      EXPECT_TRUE(ok) << op.name;
      exec("DELETE FROM sale_items WHERE sale_id > ?", {sales});
      exec("DELETE FROM sales WHERE id > ?", {sales});
      exec("DELETE FROM orders WHERE id > ?", {orders});
      exec(
          "UPDATE shifts SET closing_cash_cents = NULL, expected_cash_cents = NULL, "
          "variance_cents = NULL, closed_at = NULL WHERE id = ?",
          {open_shift_});
    }
    return out;
  }

  // The steps of the statement's query plan, as EXPLAIN QUERY PLAN words them; its parameters
  // stay unbound, which the plan does not depend on.
  std::vector<std::string> plan_of(const std::string& sql) {
    auto c = open();
    sqlite3_stmt* stmt = nullptr;
    const std::string explain = "EXPLAIN QUERY PLAN " + sql;
    EXPECT_EQ(sqlite3_prepare_v2(c.handle(), explain.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(c.handle());
    std::vector<std::string> steps;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
      steps.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return steps;
  }

  int64_t open_shift_ = 0, today_sale_ = 0;
};

}  // namespace

// The same day's work on a file with ten times the history does not take one step more.
TEST_F(HistoryCostTest, CashierOperationsAndTodaysFiguresCostTheSameWhateverTheHistory) {
  add_history(300);
  const auto small = costs();
  add_history(2700);
  const auto large = costs();
  const auto ops = operations();
  ASSERT_EQ(small.size(), ops.size());
  ASSERT_EQ(large.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    EXPECT_GT(small[i], 0) << ops[i].name;
    EXPECT_EQ(large[i], small[i]) << ops[i].name;
  }
}

// The report on a file with ten times the history: every added sale read a bounded number of
// times, not once per figure, and the 50 newest sales' refunds found through their own index
// entries, whatever the history holds.
TEST_F(HistoryCostTest, TheReportReadsEachSaleOnceAndTheNewestThroughTheIndex) {
  const auto report_steps = [this](int64_t& recent) {
    StepCounter counter;
    bool ok = false;
    const int64_t total = counter.steps_of([&] { ok = load_report_data(path_).has_value(); });
    EXPECT_TRUE(ok);
    recent = counter.steps_of_statements_with("LIMIT 50");
    EXPECT_GT(recent, 0) << "the recent sales' statement was not run";
    return total;
  };
  add_history(300);
  int64_t small_recent = 0, large_recent = 0;
  const int64_t small = report_steps(small_recent);
  add_history(2700);
  const int64_t large = report_steps(large_recent);
  EXPECT_EQ(large_recent, small_recent);
  // A sale of the history with its three lines costs 24 steps, read in one pass over the sales
  // and one over their lines, best sellers included; a pass per figure cost 142, and a second
  // pass over the lines for the best sellers 56.
  EXPECT_LE((large - small) / 2700, 40) << small << " steps, then " << large;
}

// A shift's sums add up every sale of the shift, a month of them when a drawer is left open:
// each sale's own row read for its method and total cost more than the sums themselves. Every
// read of sales by the shift statements finds both in an index.
TEST_F(HistoryCostTest, TheShiftStatementsReadTheSalesOfAShiftFromAnIndexAlone) {
  add_history(300);
  std::vector<std::string> run;
  {
    StatementLog log;
    ASSERT_TRUE(load_shift_data(path_, staff_));
    ASSERT_TRUE(close_shift(path_, staff_, 5000));
    run = StatementLog::texts();
  }
  int sales_reads = 0;
  for (const std::string& sql : run) {
    if (sql.find("sales") == std::string::npos) continue;
    for (const std::string& step : plan_of(sql)) {
      if (!step.starts_with("SEARCH s ") && !step.starts_with("SCAN s ") &&
          !step.starts_with("SEARCH sales ") && !step.starts_with("SCAN sales"))
        continue;
      ++sales_reads;
      EXPECT_NE(step.find("COVERING INDEX"), std::string::npos) << step << "\n in " << sql;
    }
  }
  // The list's three sums, the close's two.
  EXPECT_GE(sales_reads, 5);
}
