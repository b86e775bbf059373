#include "database/reports.h"

#include <optional>
#include <string_view>
#include <utility>

#include "database/access/statement.h"
#include "database/report_groups.h"
#include "database/sale_record.h"
#include "models/enums.h"

namespace {

using db::Row;

// Today is a range of stored UTC times, from the start of the local day to the start of the
// next, so that an index reads today's rows alone; the bounds are taken once for the three
// statements. SQLite turns a local time that a clock change skips or repeats into the UTC
// moment the local day really starts.
constexpr std::string_view kTodayBoundsSql =
    "SELECT datetime('now','localtime','start of day','utc') AS day_start, "
    "datetime('now','localtime','start of day','+1 day','utc') AS day_end";
constexpr std::string_view kTodayFilter = "WHERE created_at >= ? AND created_at < ?";
constexpr std::string_view kTodaySaleFilter = "WHERE s.created_at >= ? AND s.created_at < ?";

constexpr std::string_view kSalesSummarySql =
    "SELECT COUNT(*) AS orders, COALESCE(SUM(total_cents),0) revenue_cents, "
    "COALESCE(SUM(subtotal_cents),0) gross_cents, COALESCE(SUM(discount_cents),0) discount_cents, "
    "COALESCE(SUM(service_charge_cents),0) service_charge_cents, COALESCE(SUM(tax_cents),0) "
    "tax_cents, COALESCE(SUM(tip_cents),0) tip_cents FROM sales ";
constexpr std::string_view kRefundsSummarySql =
    "SELECT COALESCE(SUM(amount_cents),0) FROM refunds ";
constexpr std::string_view kItemsSoldSql =
    "SELECT COALESCE(SUM(si.quantity), 0) FROM sale_items si JOIN sales s ON s.id = si.sale_id ";

constexpr std::string_view kByServiceTypeSql =
    "SELECT s.service_type AS label, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.service_type ORDER BY revenue_cents DESC";
constexpr std::string_view kByPaymentMethodSql =
    "SELECT s.payment_method AS label, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.payment_method ORDER BY revenue_cents DESC";
// Grouped by the cashier's id before the names are joined: each id has one name or none, so
// the groups, their order and the ties come out as when grouping by both, without sorting
// every sale with its cashier's name.
constexpr std::string_view kByCashierSql =
    "SELECT COALESCE(u.name, 'Historical / unknown') AS label, g.orders, g.revenue_cents FROM "
    "(SELECT s.cashier_user_id, COUNT(*) AS orders, COALESCE(SUM(s.total_cents - "
    "COALESCE(r.refunded,0)), 0) AS revenue_cents FROM sales s LEFT JOIN (SELECT sale_id, "
    "SUM(amount_cents) refunded FROM refunds GROUP BY sale_id) r ON r.sale_id=s.id GROUP BY "
    "s.cashier_user_id) g LEFT JOIN users u ON u.id = g.cashier_user_id ORDER BY g.revenue_cents "
    "DESC";
// The lines grouped by menu item, in the order of an index, before the items are joined: a
// line whose item is gone drops out with its group as it would have alone.
constexpr std::string_view kBestSellersSql =
    "SELECT m.name, g.quantity, g.revenue_cents FROM (SELECT menu_item_id, SUM(quantity) AS "
    "quantity, SUM(quantity * unit_price_cents) AS revenue_cents FROM sale_items GROUP BY "
    "menu_item_id) g JOIN menu_items m ON m.id = g.menu_item_id ORDER BY g.quantity DESC, "
    "g.revenue_cents DESC LIMIT 10";
// Each of the 50 sales' refunds summed through the index on their sale, not every refund
// grouped: a sale has one group or none, so the rows are those of the join with the groups.
constexpr std::string_view kRecentSalesSql =
    "SELECT s.id, s.total_cents, s.service_type, s.table_number, COALESCE(u.name, 'Historical / "
    "unknown') AS cashier, s.payment_method, COALESCE((SELECT SUM(amount_cents) FROM refunds "
    "WHERE sale_id=s.id),0) AS refunded_cents, s.created_at FROM sales s LEFT JOIN users u ON "
    "u.id = s.cashier_user_id ORDER BY s.id DESC LIMIT 50";
constexpr std::string_view kAuditLogSql =
    "SELECT COALESCE(u.name, 'Unknown') actor, a.action, a.entity_type, a.entity_id, a.details, "
    "a.created_at FROM audit_log a LEFT JOIN users u ON u.id=a.actor_user_id ORDER BY a.id DESC "
    "LIMIT 100";

std::string filtered(std::string_view sql, bool today, std::string_view filter) {
  std::string out(sql);
  if (today) out += filter;
  return out;
}

Result<ReportSummary> read_sales_summary(const Row& r) {
  ReportSummary s;
  QV_TRY(s.orders, r.get<int64_t>("orders"));
  QV_TRY(s.revenue_cents, r.get<int64_t>("revenue_cents"));
  QV_TRY(s.gross_cents, r.get<int64_t>("gross_cents"));
  QV_TRY(s.discount_cents, r.get<int64_t>("discount_cents"));
  QV_TRY(s.service_charge_cents, r.get<int64_t>("service_charge_cents"));
  QV_TRY(s.tax_cents, r.get<int64_t>("tax_cents"));
  QV_TRY(s.tip_cents, r.get<int64_t>("tip_cents"));
  return s;
}

template <bool kDisplayLabel>
Result<ReportRow> read_report_row(const Row& r) {
  ReportRow row;
  QV_TRY(row.label, r.get<std::string>("label"));
  if constexpr (kDisplayLabel) row.label = payment_method_display(row.label);
  QV_TRY(row.orders, r.get<int64_t>("orders"));
  QV_TRY(row.revenue_cents, r.get<int64_t>("revenue_cents"));
  return row;
}

Result<BestSeller> read_best_seller(const Row& r) {
  BestSeller b;
  QV_TRY(b.name, r.get<std::string>("name"));
  QV_TRY(b.quantity, r.get<int64_t>("quantity"));
  QV_TRY(b.revenue_cents, r.get<int64_t>("revenue_cents"));
  return b;
}

Result<RecentSale> read_recent_sale(const Row& r) {
  RecentSale s;
  QV_CHECK(read_sale_columns(r, s));
  QV_TRY(s.refunded_cents, r.get<int64_t>("refunded_cents"));
  return s;
}

Result<AuditEntry> read_audit_entry(const Row& r) {
  AuditEntry a;
  QV_TRY(a.actor, r.get<std::string>("actor"));
  QV_TRY(a.action, r.get<std::string>("action"));
  QV_TRY(a.entity_type, r.get<std::string>("entity_type"));
  QV_TRY(a.entity_id, r.get<int64_t>("entity_id"));
  QV_TRY(a.details, r.get<std::string>("details"));
  QV_TRY(a.created_at, r.get<std::string>("created_at"));
  return a;
}

Result<db::Params> today_bounds(db::Connection& conn) {
  return db::query_one(conn, kTodayBoundsSql, {}, [](const Row& r) -> Result<db::Params> {
    QV_TRY(std::string start, r.get<std::string>("day_start"));
    QV_TRY(std::string end, r.get<std::string>("day_end"));
    return db::Params{std::move(start), std::move(end)};
  });
}

// The summary's three statements: the sales' figures, the refunds, the items sold.
Result<ReportSummary> sales_summary(db::Connection& conn, bool today, const db::Params& period) {
  return db::query_one(conn, filtered(kSalesSummarySql, today, kTodayFilter), period,
                       read_sales_summary);
}
Result<int64_t> refunds_summary(db::Connection& conn, bool today, const db::Params& period) {
  return db::query_value<int64_t>(conn, filtered(kRefundsSummarySql, today, kTodayFilter), period);
}
Result<int64_t> items_sold(db::Connection& conn, bool today, const db::Params& period) {
  return db::query_value<int64_t>(conn, filtered(kItemsSoldSql, today, kTodaySaleFilter), period);
}

}  // namespace

Result<ReportSummary> report_summary(db::Connection& conn, bool today) {
  db::Params period;
  if (today) {
    QV_TRY(period, today_bounds(conn));
  }
  QV_TRY(ReportSummary s, sales_summary(conn, today, period));
  QV_TRY(s.refunds_cents, refunds_summary(conn, today, period));
  QV_TRY(s.items_sold, items_sold(conn, today, period));
  return s;
}

namespace {

// The figure the pass read, or where it could not, its own statement's.
template <class T, class Statement>
Result<T> or_by_statement(std::optional<T> figure, Statement statement) {
  if (figure) return std::move(*figure);
  return statement();
}

}  // namespace

// The all-time figures come from one pass; each that the pass cannot read as the program
// writes it comes from its own statement, in the order of the figures.
Result<ReportData> load_report_data(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(AllTimeFigures all, all_time_in_one_pass(conn));
  constexpr bool kAllTime = false;
  ReportData d;
  QV_TRY(d.all_time, or_by_statement(all.sales, [&] { return sales_summary(conn, kAllTime, {}); }));
  QV_TRY(d.all_time.refunds_cents, refunds_summary(conn, kAllTime, {}));
  QV_TRY(d.all_time.items_sold,
         or_by_statement(all.items_sold, [&] { return items_sold(conn, kAllTime, {}); }));
  QV_TRY(d.today, report_summary(conn, true));
  QV_TRY(d.by_service_type, or_by_statement(std::move(all.by_service_type), [&] {
           return db::query_all(conn, kByServiceTypeSql, {}, read_report_row<false>);
         }));
  QV_TRY(d.by_payment_method, or_by_statement(std::move(all.by_payment_method), [&] {
           return db::query_all(conn, kByPaymentMethodSql, {}, read_report_row<true>);
         }));
  QV_TRY(d.by_cashier, or_by_statement(std::move(all.by_cashier), [&] {
           return db::query_all(conn, kByCashierSql, {}, read_report_row<false>);
         }));
  QV_TRY(d.best_sellers, or_by_statement(std::move(all.best_sellers), [&] {
           return db::query_all(conn, kBestSellersSql, {}, read_best_seller);
         }));
  QV_TRY(d.recent_sales, db::query_all(conn, kRecentSalesSql, {}, read_recent_sale));
  QV_TRY(d.audit_log, db::query_all(conn, kAuditLogSql, {}, read_audit_entry));
  return d;
}
