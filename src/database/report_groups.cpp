#include "database/report_groups.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/access/statement.h"
#include "models/enums.h"

namespace {

// Every sale, and every sale's refunds summed as the breakdowns group them, both in the order
// of the sales' ids: the two are merged as the breakdowns join them, without the index SQLite
// would build on the fly for the join.
constexpr std::string_view kSalesPassSql =
    "SELECT id, service_type, payment_method, cashier_user_id, total_cents, subtotal_cents, "
    "discount_cents, service_charge_cents, tax_cents, tip_cents FROM sales ORDER BY id";
constexpr std::string_view kRefundedSql =
    "SELECT sale_id, SUM(amount_cents) refunded FROM refunds GROUP BY sale_id ORDER BY sale_id";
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
  kTip
};
// The summary's sums, in the order of its fields.
constexpr std::array kMoneyColumns = {kTotal, kSubtotal, kDiscount, kServiceCharge, kTax, kTip};

constexpr std::string_view kLinesPassSql =
    "SELECT sale_id, menu_item_id, quantity, unit_price_cents FROM sale_items";
enum LinesColumn { kSaleId, kItem, kQuantity, kPrice };

constexpr std::string_view kItemNamesSql = "SELECT id, name FROM menu_items ORDER BY id";
constexpr std::string_view kCashierNameSql = "SELECT name FROM users WHERE id = ?";
constexpr std::string_view kUnknownCashier = "Historical / unknown";
constexpr size_t kBestSellers = 10;

// A sum as SQLite's SUM gives it in whatever order it adds the values: the positive and the
// negative ones are added apart, and each part bounds every partial sum, so while both fit in
// 64 bits no order of adding leaves them. Where one does not, only SQLite can tell whether its
// own order overflows.
class Sum {
 public:
  void add(int64_t v) {
    int64_t& part = v < 0 ? down_ : up_;
    fits_ = !__builtin_add_overflow(part, v, &part) && fits_;
  }
  bool fits() const { return fits_; }
  int64_t value() const { return up_ + down_; }

 private:
  int64_t up_ = 0, down_ = 0;
  bool fits_ = true;
};

class Columns {
 public:
  explicit Columns(sqlite3_stmt* stmt) : stmt_(stmt) {}
  int type(int i) const { return sqlite3_column_type(stmt_, i); }
  bool is_integer(int i) const { return type(i) == SQLITE_INTEGER; }
  int64_t integer(int i) const { return sqlite3_column_int64(stmt_, i); }
  std::string_view text(int i) const {
    const auto* bytes = sqlite3_column_text(stmt_, i);
    return {reinterpret_cast<const char*>(bytes),
            static_cast<size_t>(sqlite3_column_bytes(stmt_, i))};
  }

 private:
  sqlite3_stmt* stmt_;
};

struct Group {
  int64_t orders = 0;
  Sum net;
};

// One breakdown's groups; `read` is false once a sale's key was of a type the program never
// writes.
template <class Key>
struct Grouping {
  std::map<Key, Group, std::less<>> groups;
  bool read = true;

  template <class K>
  void add(const K& key, int64_t net) {
    auto it = groups.find(key);
    if (it == groups.end()) it = groups.emplace(Key(key), Group{}).first;
    ++it->second.orders;
    it->second.net.add(net);
  }
};

using Cashier = std::optional<int64_t>;

struct SalesPass {
  int64_t orders = 0;
  std::array<Sum, kMoneyColumns.size()> money{};
  bool money_read = true;
  // Every sale's total less its refunds an integer.
  bool net_read = true;
  Grouping<std::string> by_service, by_payment;
  Grouping<Cashier> by_cashier;
  std::vector<int64_t> ids;
};

// A sale's refunds summed; none where the sum is not an integer.
struct Refunded {
  int64_t sale_id = 0;
  std::optional<int64_t> cents;
};

// The sums of the sales that can have them: a sale id stored as anything but an integer
// matches no sale.
Result<std::vector<Refunded>> read_refunded(db::Connection& conn) {
  QV_TRY(auto stmt, db::Statement::prepare(conn, kRefundedSql));
  const Columns c(stmt.handle());
  std::vector<Refunded> out;
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) return out;
    if (!c.is_integer(0)) continue;
    const int sum = c.type(1);
    out.push_back({.sale_id = c.integer(0),
                   .cents = sum == SQLITE_INTEGER ? std::optional<int64_t>(c.integer(1))
                            : sum == SQLITE_NULL  ? std::optional<int64_t>(0)
                                                  : std::nullopt});
  }
}

// The sale's total less its refunds, or none where SQLite would not give an integer.
std::optional<int64_t> net_of(const Columns& c, const Refunded* refunded) {
  const std::optional<int64_t> back = refunded ? refunded->cents : 0;
  int64_t net = 0;
  if (!c.is_integer(kTotal) || !back || __builtin_sub_overflow(c.integer(kTotal), *back, &net))
    return std::nullopt;
  return net;
}

void add_sale(const Columns& c, const Refunded* refunded, SalesPass& p) {
  ++p.orders;
  p.ids.push_back(c.integer(kId));
  for (size_t i = 0; i < kMoneyColumns.size(); ++i) {
    if (!c.is_integer(kMoneyColumns[i])) p.money_read = false;
    p.money[i].add(c.integer(kMoneyColumns[i]));
  }
  const auto net = net_of(c, refunded);
  if (!net) p.net_read = false;
  const int64_t v = net.value_or(0);
  if (c.type(kService) == SQLITE_TEXT)
    p.by_service.add(c.text(kService), v);
  else
    p.by_service.read = false;
  if (c.type(kPayment) == SQLITE_TEXT)
    p.by_payment.add(c.text(kPayment), v);
  else
    p.by_payment.read = false;
  if (c.type(kCashier) == SQLITE_NULL)
    p.by_cashier.add(Cashier{}, v);
  else if (c.is_integer(kCashier))
    p.by_cashier.add(Cashier{c.integer(kCashier)}, v);
  else
    p.by_cashier.read = false;
}

Result<SalesPass> read_sales(db::Connection& conn) {
  QV_TRY(const std::vector<Refunded> refunded, read_refunded(conn));
  QV_TRY(auto stmt, db::Statement::prepare(conn, kSalesPassSql));
  const Columns c(stmt.handle());
  SalesPass p;
  auto next = refunded.begin();
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) return p;
    const int64_t id = c.integer(kId);
    while (next != refunded.end() && next->sale_id < id) ++next;
    add_sale(c, next != refunded.end() && next->sale_id == id ? &*next : nullptr, p);
  }
}

std::optional<ReportSummary> summary_of(const SalesPass& p) {
  if (!p.money_read || !std::ranges::all_of(p.money, &Sum::fits)) return std::nullopt;
  return ReportSummary{.orders = p.orders,
                       .revenue_cents = p.money[0].value(),
                       .gross_cents = p.money[1].value(),
                       .discount_cents = p.money[2].value(),
                       .service_charge_cents = p.money[3].value(),
                       .tax_cents = p.money[4].value(),
                       .tip_cents = p.money[5].value()};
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

struct ItemSums {
  Sum quantity, revenue;
};

struct LinesPass {
  // The lines whose sale exists, as the join of lines to sales adds them.
  Sum items_sold;
  bool items_read = true;
  // Every line, by its item, as the best sellers group them before the items are joined.
  std::unordered_map<int64_t, ItemSums> by_item;
  bool by_item_read = true;
};

void add_line(const Columns& c, const SaleIds& sales, LinesPass& p) {
  const bool quantity_read = c.is_integer(kQuantity);
  const int64_t quantity = c.integer(kQuantity);
  // A sale id stored as anything but an integer matches no sale.
  if (c.is_integer(kSaleId) && sales.contains(c.integer(kSaleId))) {
    if (!quantity_read) p.items_read = false;
    p.items_sold.add(quantity);
  }
  int64_t revenue = 0;
  if (!c.is_integer(kItem) || !quantity_read || !c.is_integer(kPrice) ||
      __builtin_mul_overflow(quantity, c.integer(kPrice), &revenue)) {
    p.by_item_read = false;
    return;
  }
  ItemSums& item = p.by_item[c.integer(kItem)];
  item.quantity.add(quantity);
  item.revenue.add(revenue);
}

Result<LinesPass> read_lines(db::Connection& conn, const SaleIds& sales) {
  QV_TRY(auto stmt, db::Statement::prepare(conn, kLinesPassSql));
  const Columns c(stmt.handle());
  LinesPass p;
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) return p;
    add_line(c, sales, p);
  }
}

using BestSellers = std::optional<std::vector<BestSeller>>;

// The items sold in the order of their ids, as the grouping gives them, then by quantity and
// revenue, highest first, ties staying in the order of the ids; a line whose item is gone
// drops out.
Result<BestSellers> best_sellers_of(db::Connection& conn, const LinesPass& p) {
  if (!p.by_item_read || !std::ranges::all_of(p.by_item, [](const auto& item) {
        return item.second.quantity.fits() && item.second.revenue.fits();
      }))
    return BestSellers{};
  QV_TRY(auto stmt, db::Statement::prepare(conn, kItemNamesSql));
  const Columns c(stmt.handle());
  std::vector<BestSeller> rows;
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) break;
    const auto sold = p.by_item.find(c.integer(0));
    if (sold == p.by_item.end()) continue;
    if (c.type(1) != SQLITE_TEXT) return BestSellers{};
    rows.push_back({.name = std::string(c.text(1)),
                    .quantity = sold->second.quantity.value(),
                    .revenue_cents = sold->second.revenue.value()});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const BestSeller& a, const BestSeller& b) {
    return std::pair{a.quantity, a.revenue_cents} > std::pair{b.quantity, b.revenue_cents};
  });
  if (rows.size() > kBestSellers) rows.resize(kBestSellers);
  return BestSellers{std::move(rows)};
}

// How SQLite orders the groups before sorting them by revenue: a grouping by one term takes the
// direction of the one ORDER BY term, descending; by two, it stays ascending.
enum class KeyOrder { Ascending, Descending };

using Breakdown = Result<std::optional<std::vector<ReportRow>>>;

// Rows by one of the keys, in the key's order as SQLite groups it, then by revenue, highest
// first, rows of equal revenue staying in the key's order.
template <KeyOrder kOrder, class Key, class LabelOf>
Breakdown breakdown(const Grouping<Key>& by, bool net_read, LabelOf label_of) {
  using Rows = std::optional<std::vector<ReportRow>>;
  if (!by.read || !net_read) return Rows{};
  std::vector<ReportRow> rows;
  for (const auto& [key, group] : by.groups) {
    if (!group.net.fits()) return Rows{};
    QV_TRY(std::optional<std::string> label, label_of(key));
    if (!label) return Rows{};
    rows.push_back(
        {.label = std::move(*label), .orders = group.orders, .revenue_cents = group.net.value()});
  }
  if constexpr (kOrder == KeyOrder::Descending) std::reverse(rows.begin(), rows.end());
  std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
    return a.revenue_cents > b.revenue_cents;
  });
  return Rows{std::move(rows)};
}

using Label = Result<std::optional<std::string>>;

// The cashier's name, "Historical / unknown" for none; none when the name is not a text.
Label cashier_label(db::Connection& conn, const Cashier& id) {
  if (!id) return std::optional<std::string>{kUnknownCashier};
  QV_TRY(auto stmt, db::Statement::prepare(conn, kCashierNameSql));
  QV_CHECK(stmt.bind(1, *id));
  QV_TRY(bool has_row, stmt.step());
  const Columns c(stmt.handle());
  if (!has_row || c.type(0) == SQLITE_NULL) return std::optional<std::string>{kUnknownCashier};
  if (c.type(0) != SQLITE_TEXT) return std::optional<std::string>{};
  return std::optional<std::string>{std::string(c.text(0))};
}

}  // namespace

Result<AllTimeFigures> all_time_in_one_pass(db::Connection& conn) {
  QV_TRY(SalesPass sales, read_sales(conn));
  QV_TRY(LinesPass lines, read_lines(conn, SaleIds(std::move(sales.ids))));
  AllTimeFigures out;
  out.sales = summary_of(sales);
  if (lines.items_read && lines.items_sold.fits()) out.items_sold = lines.items_sold.value();
  QV_TRY(out.by_service_type,
         breakdown<KeyOrder::Descending>(sales.by_service, sales.net_read,
                                         [](const std::string& s) { return Label(s); }));
  QV_TRY(out.by_payment_method, breakdown<KeyOrder::Descending>(
                                    sales.by_payment, sales.net_read, [](const std::string& s) {
                                      return Label(payment_method_display(s));
                                    }));
  QV_TRY(out.by_cashier, breakdown<KeyOrder::Ascending>(
                             sales.by_cashier, sales.net_read,
                             [&conn](const Cashier& id) { return cashier_label(conn, id); }));
  QV_TRY(out.best_sellers, best_sellers_of(conn, lines));
  return out;
}
