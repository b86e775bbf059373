#include "database/report_groups.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "database/access/statement.h"
#include "models/enums.h"

namespace {

// Every sale with its refunds' sum, joined as the breakdowns join them.
constexpr std::string_view kSalesPassSql =
    "SELECT s.id, s.service_type, s.payment_method, s.cashier_user_id, s.total_cents, "
    "s.subtotal_cents, s.discount_cents, s.service_charge_cents, s.tax_cents, s.tip_cents, "
    "r.refunded FROM sales s LEFT JOIN (SELECT sale_id, SUM(amount_cents) refunded FROM refunds "
    "GROUP BY sale_id) r ON r.sale_id=s.id";
enum SalesColumn {
  kId,
  kService,
  kPayment,
  kCashier,
  kTotal,
  kSubtotal,
  kDiscount,
  kServiceCharge,
  kTax,
  kTip,
  kRefunded
};
constexpr std::string_view kLinesPassSql = "SELECT sale_id, quantity FROM sale_items";
constexpr std::string_view kCashierNameSql = "SELECT name FROM users WHERE id = ?";
constexpr std::string_view kUnknownCashier = "Historical / unknown";

struct Sums {
  int64_t orders = 0, revenue = 0, gross = 0, discount = 0, service_charge = 0, tax = 0, tip = 0,
          net = 0;
};

// False when the sum leaves 64 bits, where SQLite's own sum fails.
bool add(int64_t& to, int64_t v) {
  return !__builtin_add_overflow(to, v, &to);
}
bool add(Sums& to, const Sums& v) {
  return add(to.orders, v.orders) && add(to.revenue, v.revenue) && add(to.gross, v.gross) &&
         add(to.discount, v.discount) && add(to.service_charge, v.service_charge) &&
         add(to.tax, v.tax) && add(to.tip, v.tip) && add(to.net, v.net);
}

using Cashier = std::optional<int64_t>;
// Service type, payment method, cashier: every sale falls in one such group.
using Groups = std::map<std::tuple<std::string, std::string, Cashier>, Sums, std::less<>>;

class Columns {
 public:
  explicit Columns(sqlite3_stmt* stmt) : stmt_(stmt) {}
  int type(int i) const { return sqlite3_column_type(stmt_, i); }
  int64_t integer(int i) const { return sqlite3_column_int64(stmt_, i); }
  std::string_view text(int i) const {
    const auto* bytes = sqlite3_column_text(stmt_, i);
    return {reinterpret_cast<const char*>(bytes),
            static_cast<size_t>(sqlite3_column_bytes(stmt_, i))};
  }
  // An integer column, or an integer that NULL reads as.
  std::optional<int64_t> integer_or(int i, std::optional<int64_t> if_null) const {
    if (type(i) == SQLITE_NULL) return if_null;
    if (type(i) != SQLITE_INTEGER) return std::nullopt;
    return integer(i);
  }

 private:
  sqlite3_stmt* stmt_;
};

// One sale's share of its group, or none when a value is of another type than the program
// writes.
std::optional<Sums> sale_sums(const Columns& c) {
  Sums s{.orders = 1};
  for (auto [column, to] : {std::pair{kTotal, &s.revenue},
                            {kSubtotal, &s.gross},
                            {kDiscount, &s.discount},
                            {kServiceCharge, &s.service_charge},
                            {kTax, &s.tax},
                            {kTip, &s.tip}}) {
    if (c.type(column) != SQLITE_INTEGER) return std::nullopt;
    *to = c.integer(column);
  }
  const auto refunded = c.integer_or(kRefunded, 0);
  if (!refunded || __builtin_sub_overflow(s.revenue, *refunded, &s.net)) return std::nullopt;
  return s;
}

// The groups of every sale, and the sales' ids in order; none as for all_time_in_one_pass.
Result<std::optional<Groups>> group_sales(db::Connection& conn, std::vector<int64_t>& ids) {
  QV_TRY(auto stmt, db::Statement::prepare(conn, kSalesPassSql));
  const Columns c(stmt.handle());
  Groups groups;
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) break;
    const auto sums = sale_sums(c);
    const int cashier_type = c.type(kCashier);
    if (!sums || c.type(kService) != SQLITE_TEXT || c.type(kPayment) != SQLITE_TEXT ||
        (cashier_type != SQLITE_NULL && cashier_type != SQLITE_INTEGER))
      return std::optional<Groups>{};
    const Cashier cashier = cashier_type == SQLITE_NULL ? Cashier{} : Cashier{c.integer(kCashier)};
    const auto key = std::tuple{c.text(kService), c.text(kPayment), cashier};
    auto it = groups.find(key);
    if (it == groups.end())
      it = groups
               .emplace(std::tuple{std::string(std::get<0>(key)), std::string(std::get<1>(key)),
                                   cashier},
                        Sums{})
               .first;
    if (!add(it->second, *sums)) return std::optional<Groups>{};
    ids.push_back(c.integer(kId));
  }
  return std::optional<Groups>{std::move(groups)};
}

// The sales' ids, for the lines to be looked up in: a bit per id between the lowest and the
// highest while they lie close together, as a shop's ids do; otherwise the sorted ids.
class SaleIds {
 public:
  explicit SaleIds(std::vector<int64_t> ids) : ids_(std::move(ids)) {
    if (!std::is_sorted(ids_.begin(), ids_.end())) std::sort(ids_.begin(), ids_.end());
    if (ids_.empty()) return;
    low_ = ids_.front();
    const uint64_t span = static_cast<uint64_t>(ids_.back()) - static_cast<uint64_t>(low_);
    if (span >= 64 * ids_.size()) return;
    bits_.assign(span + 1, false);
    for (int64_t id : ids_) bits_[static_cast<uint64_t>(id) - static_cast<uint64_t>(low_)] = true;
  }
  bool contains(int64_t id) const {
    if (bits_.empty()) return std::binary_search(ids_.begin(), ids_.end(), id);
    const uint64_t at = static_cast<uint64_t>(id) - static_cast<uint64_t>(low_);
    return id >= low_ && at < bits_.size() && bits_[at];
  }

 private:
  std::vector<int64_t> ids_;
  int64_t low_ = 0;
  std::vector<bool> bits_;
};

// The quantities of the lines whose sale exists, as the join of lines to sales adds them; a
// sale id stored as anything but an integer matches no sale.
Result<std::optional<int64_t>> items_sold(db::Connection& conn, const SaleIds& sales) {
  QV_TRY(auto stmt, db::Statement::prepare(conn, kLinesPassSql));
  const Columns c(stmt.handle());
  int64_t sold = 0;
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) return std::optional<int64_t>{sold};
    if (c.type(0) != SQLITE_INTEGER || !sales.contains(c.integer(0))) continue;
    if (c.type(1) != SQLITE_INTEGER || !add(sold, c.integer(1))) return std::optional<int64_t>{};
  }
}

// How SQLite orders the groups before sorting them by revenue: a grouping by one term takes the
// direction of the one ORDER BY term, descending; by two, it stays ascending.
enum class KeyOrder { Ascending, Descending };

// Rows by one of the keys, in the key's order as SQLite groups it, then by revenue, highest
// first, rows of equal revenue staying in the key's order.
template <class Key, KeyOrder kOrder, class KeyOf, class LabelOf>
Result<std::optional<std::vector<ReportRow>>> breakdown(const Groups& groups, KeyOf key_of,
                                                        LabelOf label_of) {
  std::map<Key, Sums> by_key;
  for (const auto& [key, sums] : groups)
    if (!add(by_key[key_of(key)], sums)) return std::optional<std::vector<ReportRow>>{};
  std::vector<ReportRow> rows;
  for (const auto& [key, sums] : by_key) {
    QV_TRY(std::optional<std::string> label, label_of(key));
    if (!label) return std::optional<std::vector<ReportRow>>{};
    rows.push_back({.label = std::move(*label), .orders = sums.orders, .revenue_cents = sums.net});
  }
  if constexpr (kOrder == KeyOrder::Descending) std::reverse(rows.begin(), rows.end());
  std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
    return a.revenue_cents > b.revenue_cents;
  });
  return std::optional<std::vector<ReportRow>>{std::move(rows)};
}

// The cashier's name, "Historical / unknown" for none; none when the name is not a text.
Result<std::optional<std::string>> cashier_label(db::Connection& conn, const Cashier& id) {
  if (!id) return std::optional<std::string>{kUnknownCashier};
  QV_TRY(auto stmt, db::Statement::prepare(conn, kCashierNameSql));
  QV_CHECK(stmt.bind(1, *id));
  QV_TRY(bool has_row, stmt.step());
  const Columns c(stmt.handle());
  if (!has_row || c.type(0) == SQLITE_NULL) return std::optional<std::string>{kUnknownCashier};
  if (c.type(0) != SQLITE_TEXT) return std::optional<std::string>{};
  return std::optional<std::string>{std::string(c.text(0))};
}

using Breakdown = Result<std::optional<std::vector<ReportRow>>>;

Breakdown by_service_type(const Groups& groups) {
  return breakdown<std::string, KeyOrder::Descending>(
      groups, [](const auto& k) { return std::get<0>(k); },
      [](const std::string& s) { return Result<std::optional<std::string>>(s); });
}

Breakdown by_payment_method(const Groups& groups) {
  return breakdown<std::string, KeyOrder::Descending>(
      groups, [](const auto& k) { return std::get<1>(k); },
      [](const std::string& s) {
        return Result<std::optional<std::string>>(payment_method_display(s));
      });
}

Breakdown by_cashier_of(db::Connection& conn, const Groups& groups) {
  return breakdown<Cashier, KeyOrder::Ascending>(
      groups, [](const auto& k) { return std::get<2>(k); },
      [&conn](const Cashier& id) { return cashier_label(conn, id); });
}

}  // namespace

Result<std::optional<AllTimeGroups>> all_time_in_one_pass(db::Connection& conn) {
  using Out = std::optional<AllTimeGroups>;
  std::vector<int64_t> ids;
  QV_TRY(std::optional<Groups> groups, group_sales(conn, ids));
  if (!groups) return Out{};
  QV_TRY(std::optional<int64_t> sold, items_sold(conn, SaleIds(std::move(ids))));
  if (!sold) return Out{};
  Sums all;
  for (const auto& [key, sums] : *groups)
    if (!add(all, sums)) return Out{};
  AllTimeGroups out;
  out.summary = {.orders = all.orders,
                 .revenue_cents = all.revenue,
                 .gross_cents = all.gross,
                 .discount_cents = all.discount,
                 .service_charge_cents = all.service_charge,
                 .tax_cents = all.tax,
                 .tip_cents = all.tip,
                 .items_sold = *sold};
  QV_TRY(auto by_service, by_service_type(*groups));
  QV_TRY(auto by_payment, by_payment_method(*groups));
  QV_TRY(auto by_cashier, by_cashier_of(conn, *groups));
  if (!by_service || !by_payment || !by_cashier) return Out{};
  out.by_service_type = std::move(*by_service);
  out.by_payment_method = std::move(*by_payment);
  out.by_cashier = std::move(*by_cashier);
  return Out{std::move(out)};
}
