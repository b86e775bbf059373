/*
 * Tests that the report code gives the same figures as plainer reference SQL statements run on the
 * same database. Each test arranges sales, lines and refunds through the SalesTest fixture,
 * sometimes with foreign keys off or with values of unexpected types. It then flattens the
 * program's report and the statements' rows to '|'-joined text and compares the two. The first
 * test walks moments around local midnights and clock changes in three zones. The others check
 * grouping, tie order and overflow; where the statements fail, the report must fail with the same
 * error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "database/access/statement.h"
#include "database/reports.h"
#include "models/enums.h"
#include "models/report.h"
#include "store/sales_fixture.h"
#include "store/sql_dump.h"
#include "store/stopped_clock.h"
#include "store/time_zone.h"

namespace {

// Today's figures as first written: each stored time turned into local time and its date
// compared with today's. The program's own statements must give the same row.
constexpr const char* kLocalDateFilter =
    " WHERE date(created_at, 'localtime') = date('now', 'localtime')";
// Every sum is wrapped in COALESCE so an empty day reads 0, not NULL. The statement has no WHERE
// of its own: appending kLocalDateFilter gives today's row, and leaving it off gives the all-time
// row.
constexpr const char* kSalesByLocalDate =
    "SELECT COUNT(*) AS orders, COALESCE(SUM(total_cents),0) revenue_cents, "
    "COALESCE(SUM(subtotal_cents),0) gross_cents, COALESCE(SUM(discount_cents),0) discount_cents, "
    "COALESCE(SUM(service_charge_cents),0) service_charge_cents, COALESCE(SUM(tax_cents),0) "
    "tax_cents, COALESCE(SUM(tip_cents),0) tip_cents FROM sales";
// Used in the same way: with kLocalDateFilter for today, without it for all time.
constexpr const char* kRefundsByLocalDate = "SELECT COALESCE(SUM(amount_cents),0) FROM refunds";
// Lines are dated by their sale, so this statement carries its own filter. Lines whose sale is
// gone drop out of the join.
constexpr const char* kItemsByLocalDate =
    "SELECT COALESCE(SUM(si.quantity), 0) FROM sale_items si JOIN sales s ON s.id = si.sale_id "
    "WHERE date(s.created_at, 'localtime') = date('now', 'localtime')";

// The three statements' values in the order of the summary's fields, '|'-joined.
std::string summary_by_local_date(db::Connection& conn) {
  // The sales statement is wrapped as a subquery so its seven columns can be joined into one text.
  // An aggregate with no GROUP BY always gives one row, so [0] exists.
  const std::string sales = sql_dump::texts(
      conn,
      "SELECT orders || '|' || revenue_cents || '|' || gross_cents || '|' || discount_cents "
      "|| '|' || service_charge_cents || '|' || tax_cents || '|' || tip_cents FROM (" +
          std::string(kSalesByLocalDate) + kLocalDateFilter + ")")[0];
  return sales + "|" +
         sql_dump::texts(conn, std::string(kRefundsByLocalDate) + kLocalDateFilter)[0] + "|" +
         sql_dump::texts(conn, kItemsByLocalDate)[0];
}

// Joins the nine summary fields in the order summary_by_local_date emits them, so the two strings
// compare field by field.
std::string joined(const ReportSummary& s) {
  std::string out;
  for (int64_t v :
       {s.orders, s.revenue_cents, s.gross_cents, s.discount_cents, s.service_charge_cents,
        s.tax_cents, s.tip_cents, s.refunds_cents, s.items_sold}) {
    if (!out.empty()) out += '|';
    out += std::to_string(v);
  }
  return out;
}

// Zones written out, so that no time-zone database is needed: central Europe (the clock moves
// at 02:00 and 03:00), a southern zone whose clock moves at midnight (a day that starts at
// 01:00, and an hour before midnight that comes twice), and one 12:45 east of UTC whose clock
// moves at 02:45 and 03:45.
constexpr const char* kEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kSouth = "<-03>3<-02>,M11.1.0/0,M2.3.0/0";
constexpr const char* kChatham = "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45";

// One instant tested in one zone. day_hours is what the expected order count is built from.
struct Moment {
  const char* zone;
  const char* now;  // UTC
  const char* what;
  int day_hours;  // the length of that local day
};

// Each zone gets an ordinary day, both ends of a day, and the first, inner and last seconds of the
// days its clock goes forward and back. It also gets the first second after, so each boundary is
// approached from both sides.
const Moment kMoments[] = {
    {kEurope, "2026-06-15 10:00:00", "an ordinary day at noon", 24},
    {kEurope, "2026-06-15 22:00:00", "the first second of a day", 24},
    {kEurope, "2026-06-15 21:59:59", "the last second of a day", 24},
    {kEurope, "2026-03-28 23:00:00", "the first second of the day the clock goes forward", 23},
    {kEurope, "2026-03-29 01:00:01", "a second after the clock went forward", 23},
    {kEurope, "2026-03-29 21:59:59", "the last second of that day", 23},
    {kEurope, "2026-10-24 22:00:00", "the first second of the day the clock goes back", 25},
    {kEurope, "2026-10-25 01:30:00", "the hour that comes twice, the second time", 25},
    {kEurope, "2026-10-25 22:59:59", "the last second of that day", 25},
    {kEurope, "2026-10-25 23:00:00", "the first second of the day after", 24},
    {kSouth, "2026-06-15 15:00:00", "an ordinary day at noon", 24},
    {kSouth, "2026-06-16 03:00:00", "the first second of a day", 24},
    {kSouth, "2026-06-16 02:59:59", "the last second of a day", 24},
    {kSouth, "2026-11-01 02:59:59", "the last second before a midnight that never comes", 24},
    {kSouth, "2026-11-01 03:00:00", "01:00, the first second of a day without midnight", 23},
    {kSouth, "2026-11-01 14:00:00", "noon on that day", 23},
    {kSouth, "2026-11-02 01:59:59", "the last second of that day", 23},
    {kSouth, "2026-02-14 02:00:00", "the first second of a day whose last hour comes twice", 25},
    {kSouth, "2026-02-15 02:30:00", "23:30 the second time", 25},
    {kSouth, "2026-02-15 02:59:59", "the last second of that day", 25},
    {kSouth, "2026-02-15 03:00:00", "the first second of the day after", 24},
    {kChatham, "2026-06-15 00:00:00", "an ordinary day past noon", 24},
    {kChatham, "2026-06-15 11:15:00", "the first second of a day", 24},
    {kChatham, "2026-06-15 11:14:59", "the last second of a day", 24},
    {kChatham, "2026-09-26 11:15:00", "the first second of the day the clock goes forward", 23},
    {kChatham, "2026-09-26 14:00:01", "a second after the clock went forward", 23},
    {kChatham, "2026-09-27 10:14:59", "the last second of that day", 23},
    {kChatham, "2026-04-04 10:15:00", "the first second of the day the clock goes back", 25},
    {kChatham, "2026-04-04 14:15:00", "03:00 the second time", 25},
    {kChatham, "2026-04-05 11:14:59", "the last second of that day", 25},
    {kChatham, "2026-04-05 11:15:00", "the first second of the day after", 24},
};

class ReportTodayTest : public SalesTest {
 protected:
  // From 50 hours before the moment to 50 hours after, a sale at every fifth minute of UTC
  // (every local midnight and clock change of these zones is one) and a second either side,
  // each with one line and a refund made at its own time; the n-th sale's amounts are
  // different powers of n, so that every sum names the sales it adds up.
  void sales_around(int64_t now) {
    // Child rows are deleted before sales so no foreign key refuses the delete.
    for (const char* table : {"refunds", "sale_items", "sales"})
      exec(std::string("DELETE FROM ") + table);
    // Builds 3603 sales, i from 0 to 3602. Each time is now rounded down to a five-minute mark,
    // moved (i/3 - 600) marks, then shifted by -1, 0 or +1 second by i%3. Since i/3 runs from 0 to
    // 1200, the marks reach 600 × 300 s = 50 hours either side. For example, i = 1800, 1801 and
    // 1802 give the mark at or before now, less one second, exactly, and plus one second. A
    // 25-hour local day around the moment lies well inside.
    exec(
        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 3602) "
        "INSERT INTO sales (total_cents, subtotal_cents, discount_cents, service_charge_cents, "
        "tax_cents, tip_cents, created_at) SELECT i + 1, (i + 1) * (i + 1), (i + 1) * (i + 1) * "
        "(i + 1), i % 7, i % 11, i % 13, datetime(?1 / 300 * 300 + (i / 3 - 600) * 300 + i % 3 "
        "- 1, 'unixepoch') FROM k",
        {now});
    // One line per sale, quantity 1 to 5 by id, so the items-sold figure also depends on which
    // sales fall in the day.
    exec(
        "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents) SELECT id, "
        "1, 1 + id % 5, 100 FROM sales");
    // Each refund shares its sale's created_at, so it falls in the same local day. Its amount, id
    // × 1000 + id % 17, keeps refund sums apart from sale sums.
    exec(
        "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by, created_at) "
        "SELECT id, id * 1000 + id % 17, 'cash', 'arranged', ?, created_at FROM sales",
        {admin_});
  }
};

}  // namespace

// Every moment in its zone: the program's figures for today and the figures by local date
// are the same row, and that row holds exactly the sales of the local day.
TEST_F(ReportTodayTest, TodayIsTheLocalDayAroundMidnightsAndClockChanges) {
  // The zone and the clock are held for the whole loop and changed for each moment.
  ScopedTimeZone zone(kEurope);
  StoppedClock clock(0);
  for (const auto& m : kMoments) {
    SCOPED_TRACE(std::string(m.zone) + " at " + m.now + " UTC: " + m.what);
    zone.set(m.zone);
    // Converts the moment's UTC text to Unix seconds through SQLite.
    const int64_t now = value<int64_t>("SELECT unixepoch(?)", {m.now});
    // Sets the stopped clock to the moment before any row is built or any report is read.
    clock.set(now);
    sales_around(now);
    // A fresh connection after the zone change. Both the program's statements and the reference
    // statements run on it.
    auto conn = open();
    auto program = report_summary(conn, true);
    ASSERT_TRUE(program) << program.error();
    // Compares every field, not only the order count checked next.
    EXPECT_EQ(joined(*program), summary_by_local_date(conn));
    // Three sales every five minutes of the day, the first second's neighbour before it
    // left out and the last one's after it taken in.
    EXPECT_EQ(program->orders, m.day_hours * 36);
  }
}

namespace {

// The breakdown by cashier and the best sellers as first written: grouped after the join.
constexpr const char* kByCashierAfterJoin =
    "SELECT COALESCE(u.name, 'Historical / unknown') AS label, COUNT(*) AS orders, "
    "COALESCE(SUM(s.total_cents - COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT "
    "JOIN users u ON u.id = s.cashier_user_id LEFT JOIN (SELECT sale_id, SUM(amount_cents) "
    "refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY s.cashier_user_id, "
    "u.name ORDER BY revenue_cents DESC";
constexpr const char* kBestSellersAfterJoin =
    "SELECT m.name, SUM(si.quantity) AS quantity, SUM(si.quantity * si.unit_price_cents) AS "
    "revenue_cents FROM sale_items si JOIN menu_items m ON m.id = si.menu_item_id GROUP BY m.id, "
    "m.name ORDER BY quantity DESC, revenue_cents DESC LIMIT 10";

using Rows = std::vector<std::string>;

// Reads each row as text|integer|integer. Any failure becomes a single "error: ..." row, so the
// comparison fails with the message shown.
Rows rows_of(db::Connection& conn, const char* sql) {
  auto rows = db::query_all(conn, sql, {}, [](const db::Row& r) -> Result<std::string> {
    QV_TRY(auto text, r.get<std::string>(0));
    QV_TRY(int64_t a, r.get<int64_t>(1));
    QV_TRY(int64_t b, r.get<int64_t>(2));
    return text + "|" + std::to_string(a) + "|" + std::to_string(b);
  });
  return rows ? *rows : Rows{"error: " + rows.error()};
}

template <class T>
Rows rows_of(const std::vector<T>& list) {
  Rows out;
  for (const auto& x : list) {
    if constexpr (std::is_same_v<T, ReportRow>)
      out.push_back(x.label + "|" + std::to_string(x.orders) + "|" +
                    std::to_string(x.revenue_cents));
    else
      out.push_back(x.name + "|" + std::to_string(x.quantity) + "|" +
                    std::to_string(x.revenue_cents));
  }
  return out;
}

class ReportGroupsTest : public SalesTest {
 protected:
  // Empties sales and their children, then removes users after former_admin_ and menu items after
  // 11. Each case thus starts from the fixture's users and items only.
  void clear() {
    for (const char* table : {"refunds", "sale_items", "sales"})
      exec(std::string("DELETE FROM ") + table);
    exec("DELETE FROM users WHERE id > ?", {former_admin_});
    exec("DELETE FROM menu_items WHERE id > 11");
  }
  // Lines the schema would refuse now, as an older file may hold: items that are gone.
  void exec_without_keys(const std::string& sql) {
    auto c = open();
    ASSERT_TRUE(db::execute(c, "PRAGMA foreign_keys = OFF"));
    ASSERT_TRUE(db::execute_batch(c, sql));
  }

  // A named arrangement for check_each.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // Each arrangement on a file emptied of sales, its report checked against the file.
  template <class Check>
  void check_each(const std::vector<Case>& cases, Check check) {
    // Each case is cleared, arranged and then reported on. The connection is opened after the
    // arrangement and handed to check together with the report.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      clear();
      c.arrange();
      auto conn = open();
      auto report = load_report_data(path_);
      ASSERT_TRUE(report) << report.error();
      check(*report, conn);
    }
  }
};

}  // namespace

// Each arrangement: the program's breakdown by cashier and best sellers list the rows of the
// statements grouping after the join, in the same order, ties included.
TEST_F(ReportGroupsTest, GroupingBeforeTheJoinGivesTheSameRowsInTheSameOrder) {
  const std::vector<Case> cases = {
      {"no sales", [] {}},
      {"cashiers with refunds, one removed and sales of none",
       [&] {
         // The user Gone gets a sale and is then deleted, so that sale's cashier matches no user.
         // Another sale has no cashier and another has cashier 999; the reference reads all of
         // them as "Historical / unknown".
         const int64_t gone = add_user("Gone", "gone");
         const int64_t a = add_sale({.total_cents = 1000, .cashier_user_id = staff_});
         add_refund(a, 100);
         add_refund(a, 250, "card");
         add_sale({.total_cents = 400, .cashier_user_id = admin_});
         add_sale({.total_cents = 700, .cashier_user_id = gone});
         add_sale({.total_cents = 300});
         add_sale({.total_cents = 300, .cashier_user_id = 999});
         exec("DELETE FROM users WHERE id = ?", {gone});
       }},
      {"every cashier the same revenue, named against the order of their ids",
       [&] {
         // Names are added in reverse alphabetical order, so ids rise as names fall. Every cashier
         // nets 500, so only the tie order decides the rows.
         std::vector<int64_t> ids;
         for (const char* name : {"Zoe", "Yan", "Xia", "Ada"})
           ids.push_back(add_user(name, std::string(name) + "x"));
         for (int64_t id : {ids[2], ids[0], ids[3], ids[1], staff_, int64_t{999}})
           add_sale({.total_cents = 500, .cashier_user_id = id});
         add_sale({.total_cents = 500});
       }},
      {"two cashiers of one name, and revenue tied with different counts",
       [&] {
         // Both new users are named Kim. b has one sale of 600, a has two sales of 200 + 400 =
         // 600, and staff_ has 600, so revenue ties while order counts differ.
         const int64_t a = add_user("Kim", "kim1"), b = add_user("Kim", "kim2");
         add_sale({.total_cents = 600, .cashier_user_id = b});
         add_sale({.total_cents = 200, .cashier_user_id = a});
         add_sale({.total_cents = 400, .cashier_user_id = a});
         add_sale({.total_cents = 600, .cashier_user_id = staff_});
       }},
      {"more items than the list holds, tied on quantity and revenue",
       [&] {
         // Eleven items each sell 5 at 100 and tie. Item 4 gets one more unit, 6 in all, and the
         // list's limit of 10 drops one of the rest.
         const int64_t sale = add_sale({});
         for (int64_t item = 11; item >= 1; --item) add_line(sale, item, 5, 100);
         add_line(add_sale({}), 4, 1, 1);
       }},
      {"lines of items that are gone, and two items of one name",
       [&] {
         // Item 12 is a second item named Espresso, so best sellers must keep it apart by id. The
         // line for item 77, stored with keys off, has no menu row and drops out of the inner
         // join.
         exec(
             "INSERT INTO menu_items (id, name, category, category_id, price_cents) VALUES (12, "
             "'Espresso', 'Coffee', 1, 250)");
         const int64_t sale = add_sale({});
         add_line(sale, 12, 3, 250);
         add_line(sale, 1, 3, 250);
         add_line(sale, 2, 2, 400, "no ice");
         exec_without_keys(
             "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents) VALUES "
             "(" +
             std::to_string(sale) + ", 77, 50, 100)");
       }},
      {"one item sold at several prices over many sales",
       [&] {
         // Thirty sales cycle items 1 to 4 with quantities 1 to 3 and prices rising by 10 a sale,
         // so an item's revenue is not its quantity times a single price.
         for (int i = 0; i < 30; ++i) add_line(add_sale({}), 1 + i % 4, 1 + i % 3, 100 + 10 * i);
       }},
  };
  // Both lists must match the reference rows in order, ties included.
  check_each(cases, [](const ReportData& report, db::Connection& conn) {
    EXPECT_EQ(rows_of(report.by_cashier), rows_of(conn, kByCashierAfterJoin));
    EXPECT_EQ(rows_of(report.best_sellers), rows_of(conn, kBestSellersAfterJoin));
  });
}

namespace {

// The all-time figures and the recent sales as first written: each breakdown a pass of its own
// over the sales joined to every sale's refunds, grouped.
constexpr const char* kByServiceGrouped =
    "SELECT s.service_type AS label, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.service_type ORDER BY revenue_cents DESC";
constexpr const char* kByPaymentGrouped =
    "SELECT s.payment_method AS label, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.payment_method ORDER BY revenue_cents DESC";
constexpr const char* kAllTimeSales =
    "SELECT COUNT(*) || '|' || COALESCE(SUM(total_cents),0) || '|' || COALESCE(SUM(subtotal_cents),"
    "0) || '|' || COALESCE(SUM(discount_cents),0) || '|' || COALESCE(SUM(service_charge_cents),0) "
    "|| '|' || COALESCE(SUM(tax_cents),0) || '|' || COALESCE(SUM(tip_cents),0) FROM sales";
constexpr const char* kAllTimeRefunds = "SELECT COALESCE(SUM(amount_cents),0) FROM refunds";
constexpr const char* kAllTimeItems =
    "SELECT COALESCE(SUM(si.quantity), 0) FROM sale_items si JOIN sales s ON s.id = si.sale_id";
// The latest 50 sales by id, each with its cashier name or the fallback and its summed refunds.
constexpr const char* kRecentGrouped =
    "SELECT s.id, s.total_cents, s.service_type, s.table_number, COALESCE(u.name, 'Historical / "
    "unknown') AS cashier, s.payment_method, COALESCE(r.refunded,0) AS refunded_cents, "
    "s.created_at FROM sales s LEFT JOIN users u ON u.id = s.cashier_user_id LEFT JOIN (SELECT "
    "sale_id, SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id ORDER "
    "BY s.id DESC LIMIT 50";

// Replaces each row's first field, the stored payment code, with its display label, as the report
// shows it. The rest of the row is kept from the first '|'.
Rows with_display_labels(Rows rows) {
  for (auto& row : rows) {
    const auto bar = row.find('|');
    row = payment_method_display(row.substr(0, bar)) + row.substr(bar);
  }
  return rows;
}

// Reads the recent-sales reference rows by column name. A missing table shows as "-" and the
// method passes through its display label, matching the report's form.
Rows recent_rows(db::Connection& conn) {
  auto rows = db::query_all(conn, kRecentGrouped, {}, [](const db::Row& r) -> Result<std::string> {
    QV_TRY(int64_t id, r.get<int64_t>("id"));
    QV_TRY(int64_t total, r.get<int64_t>("total_cents"));
    QV_TRY(auto service, r.get<std::string>("service_type"));
    QV_TRY(auto table, r.get<std::optional<int64_t>>("table_number"));
    QV_TRY(auto cashier, r.get<std::string>("cashier"));
    QV_TRY(auto method, r.get<std::string>("payment_method"));
    QV_TRY(int64_t refunded, r.get<int64_t>("refunded_cents"));
    QV_TRY(auto at, r.get<std::string>("created_at"));
    return std::to_string(id) + "|" + std::to_string(total) + "|" + service + "|" +
           (table ? std::to_string(*table) : "-") + "|" + cashier + "|" +
           payment_method_display(method) + "|" + std::to_string(refunded) + "|" + at;
  });
  return rows ? *rows : Rows{"error: " + rows.error()};
}

// The report's recent sales in the same text form. Its payment_method already holds the label.
Rows recent_rows(const std::vector<RecentSale>& sales) {
  Rows out;
  for (const auto& s : sales)
    out.push_back(std::to_string(s.id) + "|" + std::to_string(s.total_cents) + "|" +
                  s.service_type + "|" + (s.table_number ? std::to_string(*s.table_number) : "-") +
                  "|" + s.cashier + "|" + s.payment_method + "|" +
                  std::to_string(s.refunded_cents) + "|" + s.created_at);
  return out;
}

// All-time sales, refunds and items in the summary's field order, to compare with joined.
std::string all_time_by_statements(db::Connection& conn) {
  return sql_dump::texts(conn, kAllTimeSales)[0] + "|" + sql_dump::texts(conn, kAllTimeRefunds)[0] +
         "|" + sql_dump::texts(conn, kAllTimeItems)[0];
}

}  // namespace

// Each arrangement: the all-time summary, the three breakdowns and the recent sales are the
// rows of the statements that group every sale's refunds on a pass of their own, in the same
// order, ties included.
TEST_F(ReportGroupsTest, OnePassGivesTheRowsOfAPassPerBreakdown) {
  // Adds count sales. Services cycle by i % 3, and methods and cashiers both cycle by i % 5, so
  // each method always pairs with one cashier. Only Dine in sales (i % 3 == 0) get a table. Every
  // fourth sale gets a refund of 1 + i % 50, and every eighth sale one more card refund of 7.
  const auto many = [&](int count) {
    const char* services[] = {"Dine in", "Takeaway", "Delivery"};
    const char* methods[] = {"cash", "card", "bank_transfer", "other", "voucher"};
    const std::optional<int64_t> cashiers[] = {staff_, admin_, std::nullopt, former_admin_, 999};
    for (int i = 0; i < count; ++i) {
      const int64_t sale =
          add_sale({.total_cents = 500 + (i * 37) % 900,
                    .payment_method = methods[i % 5],
                    .cashier_user_id = cashiers[i % 5],
                    .service_type = services[i % 3],
                    .table_number = i % 3 == 0 ? std::optional<int64_t>(1 + i % 8) : std::nullopt,
                    .subtotal_cents = 400 + i,
                    .discount_cents = i % 4,
                    .service_charge_cents = i % 5,
                    .tax_cents = i % 6,
                    .tip_cents = i % 7});
      add_line(sale, 1 + i % 11, 1 + i % 3, 250);
      if (i % 4 == 0) add_refund(sale, 1 + i % 50);
      if (i % 8 == 0) add_refund(sale, 7, "card");
    }
  };
  // A refund equal to its sale nets that sale to 0. Seventy sales exceed the recent list's 50, so
  // the cut-off is checked too.
  const std::vector<Case> cases = {
      {"no sales", [] {}},
      {"refunds only", [&] { add_refund(add_sale({.total_cents = 300}), 300); }},
      {"sales of every service, method and cashier, refunded now and then, more than 50",
       [&] { many(70); }},
      {"every breakdown tied, once by the refunds",
       [&] {
         // Each service, method and cashier nets 1000; Delivery only once 200 of 1200 is back.
         add_sale({.total_cents = 1000,
                   .payment_method = "card",
                   .cashier_user_id = staff_,
                   .service_type = "Takeaway"});
         add_refund(add_sale({.total_cents = 1200,
                              .payment_method = "cash",
                              .cashier_user_id = admin_,
                              .service_type = "Delivery"}),
                    200);
         add_sale({.total_cents = 1000, .payment_method = "other", .service_type = "Dine in"});
         add_sale({.total_cents = 1000,
                   .payment_method = "bank_transfer",
                   .cashier_user_id = former_admin_,
                   .service_type = "Dine in"});
         // A zero sale stored with the code "Cash" capitalized and cashier 999. GROUP BY compares
         // text exactly, so it forms separate zero-revenue groups below the tied ones.
         add_sale({.total_cents = 0,
                   .payment_method = "Cash",
                   .cashier_user_id = 999,
                   .service_type = "Takeaway"});
       }},
      {"refunds and lines of sales that are gone, and lines of items that are gone",
       [&] {
         // The sale gone is deleted with keys off, leaving its line and refund behind. kept also
         // gains a line of missing item 77 and a line whose sale_id is the text 'x'. The items
         // figure joins lines to sales, so the orphaned lines drop out.
         const int64_t kept = add_sale({.total_cents = 900, .cashier_user_id = staff_});
         add_line(kept, 2, 3, 300);
         const int64_t gone = add_sale({.total_cents = 500});
         add_line(gone, 1, 4, 100);
         add_refund(gone, 100);
         add_refund(kept, 50);
         exec_without_keys("DELETE FROM sales WHERE id = " + std::to_string(gone) +
                           "; INSERT INTO sale_items (sale_id, menu_item_id, quantity, "
                           "unit_price_cents) VALUES (" +
                           std::to_string(kept) + ", 77, 5, 100), ('x', 1, 9, 100)");
       }},
      {"sales whose ids lie far apart, and lines of sales between them that are gone",
       [&] {
         many(3);
         // Sale id 10^12 sits far above the others, and lines for sales 999999999999 and -5 point
         // at no sale.
         exec(
             "INSERT INTO sales (id, total_cents, service_type) VALUES (1000000000000, 700, "
             "'Delivery')");
         add_line(1000000000000, 3, 2, 320);
         exec_without_keys(
             "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents) VALUES "
             "(999999999999, 1, 4, 100), (-5, 1, 6, 100)");
       }},
      {"a cashier stored as a text and a sale of no cashier",
       [&] {
         many(12);
         // With keys off, every third sale's cashier becomes the text 'till 2', a group that
         // matches no user.
         exec_without_keys("UPDATE sales SET cashier_user_id = 'till 2' WHERE id % 3 = 0");
       }},
  };
  // The summary, the three breakdowns and the recent list are each checked against their
  // reference. Payment rows are relabelled first because the report shows labels.
  check_each(cases, [](const ReportData& report, db::Connection& conn) {
    EXPECT_EQ(joined(report.all_time), all_time_by_statements(conn));
    EXPECT_EQ(rows_of(report.by_service_type), rows_of(conn, kByServiceGrouped));
    EXPECT_EQ(rows_of(report.by_payment_method),
              with_display_labels(rows_of(conn, kByPaymentGrouped)));
    EXPECT_EQ(rows_of(report.by_cashier), rows_of(conn, kByCashierAfterJoin));
    EXPECT_EQ(recent_rows(report.recent_sales), recent_rows(conn));
  });
}

namespace {

// Each row of the statement, its columns read as the store reads a text (T) or an integer (I)
// and joined by '|'.
Result<Rows> typed_rows(db::Connection& conn, const std::string& sql, std::string_view shape) {
  // For each column in shape, T reads text and any other letter reads an integer. The first read
  // that fails ends the row with that error, and query_all passes it on.
  return db::query_all(conn, sql, {}, [shape](const db::Row& r) -> Result<std::string> {
    std::string row;
    for (size_t i = 0; i < shape.size(); ++i) {
      if (i > 0) row += '|';
      const int column = static_cast<int>(i);
      if (shape[i] == 'T') {
        QV_TRY(std::string text, r.get<std::string>(column));
        row += text;
      } else {
        QV_TRY(int64_t n, r.get<int64_t>(column));
        row += std::to_string(n);
      }
    }
    return row;
  });
}

// One row per line, with the parts in order, so two reports that differ anywhere give different
// strings.
std::string lines_of(const std::vector<Rows>& parts) {
  std::string out;
  for (const Rows& part : parts)
    for (const std::string& row : part) out += row + "\n";
  return out;
}

// The all-time figures as the statements as first written give them, one statement a figure in
// the report's order, or the first one's error.
std::string all_time_figures_by_statements(db::Connection& conn) {
  // Runs the all-time statements without the date filter, in the report's order: summary, by
  // service, by payment, by cashier, best sellers. QV_TRY stops at the first error, which is
  // returned with the same "error: " prefix as all_time_figures.
  auto figures = [&]() -> Result<std::string> {
    QV_TRY(Rows sales, typed_rows(conn, kSalesByLocalDate, "IIIIIII"));
    QV_TRY(Rows refunds, typed_rows(conn, kRefundsByLocalDate, "I"));
    QV_TRY(Rows items, typed_rows(conn, kAllTimeItems, "I"));
    QV_TRY(Rows service, typed_rows(conn, kByServiceGrouped, "TII"));
    QV_TRY(Rows payment, typed_rows(conn, kByPaymentGrouped, "TII"));
    QV_TRY(Rows cashier, typed_rows(conn, kByCashierAfterJoin, "TII"));
    QV_TRY(Rows best, typed_rows(conn, kBestSellersAfterJoin, "TII"));
    return lines_of({{sales[0] + "|" + refunds[0] + "|" + items[0]},
                     service,
                     with_display_labels(payment),
                     cashier,
                     best});
  }();
  return figures ? *figures : "error: " + figures.error();
}

// The report's all-time figures in the same layout, or its error with the same prefix. A failure
// therefore compares equal only if both error texts agree.
std::string all_time_figures(const Result<ReportData>& report) {
  if (!report) return "error: " + report.error();
  return lines_of({{joined(report->all_time)},
                   rows_of(report->by_service_type),
                   rows_of(report->by_payment_method),
                   rows_of(report->by_cashier),
                   rows_of(report->best_sellers)});
}

// The largest and smallest 64-bit values, used to push sums past 2^63 and below -2^63.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

}  // namespace

// Values the program never writes, as a file from elsewhere may hold them: amounts of another
// type, sums that leave 64 bits on their way. Each arrangement: the report's all-time figures are
// those of the statements that read them one by one, or the report fails with their error.
TEST_F(ReportGroupsTest, ValuesTheProgramNeverWritesAreReadAsTheStatementsReadThem) {
  // Last year's sales, so that today's figures read none of them.
  const auto sale = [&](SaleRow s) {
    s.created_at = "2020-03-04 10:00:00";
    return add_sale(s);
  };
  // Lines, as SQL values, that no key or type stops.
  const auto raw_lines = [&](const std::string& values) {
    exec_without_keys(
        "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents) VALUES " +
        values);
  };
  const std::vector<Case> cases = {
      {"a gross amount stored as a real number",
       [&] {
         // Stored as 900 and then changed, so the insert passes and only the stored type differs.
         const int64_t id = sale({.total_cents = 900, .subtotal_cents = 900});
         exec("UPDATE sales SET subtotal_cents = 900.5 WHERE id = ?", {id});
       }},
      {"a tip stored as a text",
       [&] {
         const int64_t id = sale({.total_cents = 900});
         exec("UPDATE sales SET tip_cents = 'none' WHERE id = ?", {id});
       }},
      {"a service type stored as bytes",
       [&] {
         const int64_t id = sale({.total_cents = 900});
         exec("UPDATE sales SET service_type = X'01' WHERE id = ?", {id});
       }},
      {"two cashiers stored as texts",
       [&] {
         for (const char* till : {"till 1", "till 2"}) {
           const int64_t id = sale({.total_cents = 500});
           exec_without_keys("UPDATE sales SET cashier_user_id = '" + std::string(till) +
                             "' WHERE id = " + std::to_string(id));
         }
       }},
      // Each sale a group of its own in every breakdown.
      {"the totals pass 2^63 on the way as SQLite adds them, not at the end",
       [&] {
         // SQLite's SUM adds the rows in turn and fails with an integer overflow as soon as a
         // partial sum leaves 64 bits. Here kMax + 1 overflows before -5 arrives, although the
         // final kMax - 4 would fit, so the report must fail with that same error.
         sale({.total_cents = kMax, .cashier_user_id = staff_, .service_type = "Dine in"});
         sale({.total_cents = 1, .payment_method = "card", .cashier_user_id = admin_});
         sale({.total_cents = -5, .payment_method = "other", .service_type = "Delivery"});
       }},
      {"the totals would pass 2^63 only in another order than SQLite's",
       [&] {
         // In this order kMax, -5, 1 never leaves 64 bits, although adding 1 before -5 would. The
         // report must not fail where the statements succeed.
         sale({.total_cents = kMax, .cashier_user_id = staff_, .service_type = "Dine in"});
         sale({.total_cents = -5, .payment_method = "other", .service_type = "Delivery"});
         sale({.total_cents = 1, .payment_method = "card", .cashier_user_id = admin_});
       }},
      {"one service's revenue passes 2^63, the whole does not",
       [&] {
         // The whole sums to kMax - 5 + 1, which fits. Dine in alone adds kMax and 1 and
         // overflows, while each payment method and cashier holds one sale.
         sale({.total_cents = kMax,
               .payment_method = "cash",
               .cashier_user_id = staff_,
               .service_type = "Dine in"});
         sale({.total_cents = -5, .payment_method = "card", .service_type = "Takeaway"});
         sale({.total_cents = 1,
               .payment_method = "other",
               .cashier_user_id = admin_,
               .service_type = "Dine in"});
       }},
      {"a total less its refunds below -2^63",
       [&] { add_refund(sale({.total_cents = kMin + 5}), 10); }},
      {"a line's quantity stored as a real number, of an item that is gone",
       [&] {
         const int64_t id = sale({});
         // The sale exists but item 77 does not, so items sold takes the 1.5 while the best
         // sellers' join to menu items drops it.
         raw_lines("(" + std::to_string(id) + ", 77, 1.5, 100)");
       }},
      {"a line's quantity stored as a real number, of a sale that is gone",
       [&] {
         add_line(sale({}), 1, 2, 100);
         // The reverse case: sale 999 is gone, so items sold drops the 1.5 while item 1's
         // best-seller quantity takes it.
         raw_lines("(999, 1, 1.5, 100)");
       }},
      {"a line's price stored as a real number",
       [&] {
         add_line(sale({}), 1, 2, 100);
         // Every line's price becomes 2.5, so line revenue is summed from reals.
         exec("UPDATE sale_items SET unit_price_cents = 2.5");
       }},
      {"a line's item stored as a text, beside an item numbered 0",
       [&] {
         // Item 0 is added beside a line whose item is the text 'water'. The report must join and
         // group that line exactly as the statements do.
         exec(
             "INSERT INTO menu_items (id, name, category, category_id, price_cents) VALUES (0, "
             "'Water', 'Drinks', 1, 100)");
         const int64_t id = sale({});
         add_line(id, 0, 1, 100);
         raw_lines("(" + std::to_string(id) + ", 'water', 5, 100)");
       }},
      {"a line whose quantity times its price passes 2^63",
       [&] { add_line(sale({}), 1, int64_t{1} << 32, int64_t{1} << 32); }},
      {"an item's revenue passes 2^63 over two lines",
       [&] {
         const int64_t id = sale({});
         // 2^62 + 2^62 = 2^63, one past kMax, so item 1's revenue sum overflows although each line
         // fits.
         add_line(id, 1, 1, int64_t{1} << 62);
         add_line(id, 1, 1, int64_t{1} << 62);
       }},
      {"an item's quantity passes 2^63 over lines of a sale that is gone",
       [&] {
         add_line(sale({}), 2, 1, 100);
         // Sale 999 is gone. Item 1's quantity reaches kMax + 1 in best sellers, while items sold
         // joins lines to sales and reads only item 2's single unit.
         raw_lines("(999, 1, " + std::to_string(kMax) + ", 0), (999, 1, 1, 0)");
       }},
      {"the items sold pass 2^63, no one item's quantity does",
       [&] {
         const int64_t id = sale({});
         // kMax + 1 overflows the items-sold sum, while items 1 and 2 each hold a single line.
         add_line(id, 1, kMax, 0);
         add_line(id, 2, 1, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    c.arrange();
    auto conn = open();
    // Both sides are text: the figures line by line, or "error: " and the message. A failing
    // report must therefore match the statements' failure exactly.
    EXPECT_EQ(all_time_figures(load_report_data(path_)), all_time_figures_by_statements(conn));
  }
}
