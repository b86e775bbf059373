#pragma once

// A restaurant's file after years of sales, built to the program's own schema: every foreign
// key valid, totals consistent. 350 sales a day, the newest day being today's in an open shift
// of the first cashier; one closed shift a day for the 300 days before, each closed with the
// figures its sales and cash refunds give; older sales belong to no shift. Sales have 1 to 6
// lines of the 200 menu items, every service type and payment method, seven cashiers; each is
// the paid order it came from; 1 % are refunded (or as QV_HISTORY_REFUND_EVERY sets), 0.5 % of
// orders voided, six orders are open. The schema comes from the program's own migrations; the rows
// go in through SQLite directly, in one transaction.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "database/initial_load.h"
#include "models/initial_data.h"
#include "security/password_hash.h"

namespace history {

constexpr int64_t kSalesPerDay = 350;
constexpr int64_t kClosedShifts = 300;
constexpr int64_t kCashiers = 7;
constexpr int64_t kMenuItems = 200;
constexpr int64_t kOpeningFloat = 20'000;
constexpr const char* kPassword = "correct horse";
// The first cashier: an administrator, signed in, with today's open shift.
constexpr int64_t kCashier = 1;

[[noreturn]] inline void die(sqlite3* db, const char* what) {
  std::fprintf(stderr, "building the history file: %s: %s\n", what,
               db ? sqlite3_errmsg(db) : "no connection");
  std::abort();
}

inline void exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) die(db, sql.c_str());
}

// One prepared insert, bound value by value and run once per row.
class Insert {
 public:
  Insert(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) die(db, sql);
  }
  ~Insert() { sqlite3_finalize(stmt_); }
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;

  Insert& operator()(int64_t v) {
    sqlite3_bind_int64(stmt_, ++n_, v);
    return *this;
  }
  Insert& operator()(const std::string& v) {
    sqlite3_bind_text(stmt_, ++n_, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& null() {
    sqlite3_bind_null(stmt_, ++n_);
    return *this;
  }
  // Runs the row and gives its rowid.
  int64_t run() {
    if (sqlite3_step(stmt_) != SQLITE_DONE) die(db_, sqlite3_sql(stmt_));
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    n_ = 0;
    return sqlite3_last_insert_rowid(db_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int n_ = 0;
};

inline int64_t query_int(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW)
    die(db, sql);
  const int64_t v = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return v;
}

// Seconds since 1970 as SQLite's CURRENT_TIMESTAMP writes them.
inline std::string stamp(int64_t unix_secs) {
  const time_t t = static_cast<time_t>(unix_secs);
  tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &utc);
  return buf;
}

// The sizes to run, from a comma-separated environment variable, or `fallback` when unset.
inline std::vector<int64_t> sizes_from_env(const char* variable, const char* fallback) {
  const char* chosen = std::getenv(variable);
  std::stringstream in(chosen ? chosen : fallback);
  std::vector<int64_t> out;
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(std::stoll(part));
  return out;
}

// One sale in this many is refunded: QV_HISTORY_REFUND_EVERY, or 100.
inline int64_t refund_every() {
  const char* chosen = std::getenv("QV_HISTORY_REFUND_EVERY");
  const int64_t n = chosen ? std::atoll(chosen) : 0;
  return n > 0 ? n : 100;
}

struct Line {
  int64_t item, quantity, price;
};

struct Sale {
  int64_t n = 0;   // numbered from the oldest
  int64_t at = 0;  // Unix seconds
  std::vector<Line> lines;
  int64_t subtotal = 0, discount = 0, service_charge = 0, tax = 0, tip = 0, total = 0;
  const char* service = "";
  int64_t table = 0;  // 0: none
  const char* method = "";
  int64_t cashier = 0;
  bool refunded = false;
  const char* refund_method = "";
};

class Builder {
 public:
  Builder(sqlite3* db, int64_t sales, std::string hash, int64_t active_orders)
      : db_(db), sales_(sales), hash_(std::move(hash)), active_orders_(active_orders) {}

  void build() {
    users();
    menu();
    const int64_t today_start =
        query_int(db_, "SELECT unixepoch(datetime('now','localtime','start of day','utc'))");
    const int64_t today = std::min(sales_, kSalesPerDay);
    const int64_t history = sales_ - today;
    const int64_t days = (history + kSalesPerDay - 1) / kSalesPerDay;
    const int64_t oldest_day = std::max(days, kClosedShifts);
    for (int64_t d = oldest_day; d >= 1; --d) {
      // The oldest day of sales takes what does not fill a whole day.
      const int64_t n = d > days    ? 0
                        : d == days ? history - (days - 1) * kSalesPerDay
                                    : kSalesPerDay;
      const int64_t cashier = 1 + d % kCashiers;
      day(today_start - d * 86'400, n, d <= kClosedShifts, cashier, true);
    }
    day(today_start, today, true, kCashier, false);
    open_orders(today_start);
    left_open(today_start);
  }

 private:
  void users() {
    Insert u(db_, "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, ?)");
    const char* names[] = {"Ann Vongsa",  "Bounmy Keo",    "Chanthy Sok", "Dara Phan",
                           "Ekkalak Sri", "Fon Inthavong", "Galih Mas"};
    for (int64_t i = 0; i < kCashiers; ++i)
      u(std::string(names[i]))("cashier" + std::to_string(i + 1))(
          hash_)(std::string(i == 0 ? "admin" : "staff"))
          .run();
  }

  void menu() {
    Insert m(db_,
             "INSERT INTO menu_items (id, name, category, category_id, price_cents) VALUES (?, ?, "
             "?, (SELECT id FROM menu_categories WHERE name = ?), ?)");
    const char* categories[] = {"Coffee",      "Bakery",   "Drinks",
                                "Main dishes", "Starters", "Desserts"};
    for (int64_t id = 12; id <= kMenuItems; ++id) {
      const std::string category = categories[id % 6];
      m(id)("Dish " + std::to_string(id))(category)(category)(150 + (id * 37) % 1350).run();
    }
    prices_.assign(kMenuItems + 1, 0);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT id, price_cents FROM menu_items", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
      prices_[static_cast<size_t>(sqlite3_column_int64(s, 0))] = sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
  }

  Sale make_sale(int64_t at, int64_t cashier) {
    static const char* services[] = {"Dine in", "Takeaway", "Delivery"};
    static const char* methods[] = {"cash", "card", "cash", "bank_transfer", "other"};
    static const char* refund_methods[] = {"cash", "card", "bank_transfer", "other"};
    Sale s;
    s.at = at;
    s.cashier = cashier;
    s.n = ++n_;
    const int64_t lines = 1 + static_cast<int64_t>(rng_() % 6);
    const int64_t first = 1 + static_cast<int64_t>(rng_() % kMenuItems);
    for (int64_t k = 0; k < lines; ++k) {
      const int64_t item = 1 + (first + k * 31) % kMenuItems;
      const int64_t quantity = 1 + static_cast<int64_t>(rng_() % 3);
      s.lines.push_back({item, quantity, prices_[static_cast<size_t>(item)]});
      s.subtotal += quantity * prices_[static_cast<size_t>(item)];
    }
    s.service = services[n_ % 3];
    if (n_ % 3 == 0) s.table = 1 + n_ % 8;
    s.method = methods[rng_() % 5];
    if (n_ % 10 == 0) s.discount = s.subtotal / 10;
    const int64_t net = s.subtotal - s.discount;
    if (s.table != 0) s.service_charge = net / 10;
    s.tax = (net + s.service_charge) * 7 / 100;
    if (n_ % 7 == 0) s.tip = 500;
    s.total = net + s.service_charge + s.tax + s.tip;
    s.refunded = n_ % refund_every_ == refund_every_ / 2;
    s.refund_method = refund_methods[(n_ / 100) % 4];
    return s;
  }

  // One day's sales between 08:00 and 22:00, with the day's shift when it has one; a closed
  // shift is stored with what its close would have computed.
  void day(int64_t start, int64_t count, bool with_shift, int64_t cashier, bool closed) {
    std::vector<Sale> sales;
    int64_t cash_sales = 0, cash_refunds = 0;
    for (int64_t j = 0; j < count; ++j) {
      Sale s = make_sale(start + 8 * 3600 + j * 14 * 3600 / kSalesPerDay,
                         with_shift ? cashier : 1 + static_cast<int64_t>(rng_() % kCashiers));
      if (std::string_view(s.method) == "cash") cash_sales += s.total;
      if (s.refunded && std::string_view(s.refund_method) == "cash") cash_refunds += s.total / 2;
      sales.push_back(std::move(s));
    }
    int64_t shift = 0;
    if (with_shift) {
      const int64_t expected = kOpeningFloat + cash_sales - cash_refunds;
      const int64_t variance = (n_ % 5 - 2) * 100;
      shifts_(cashier)(kOpeningFloat);
      if (closed)
        shifts_(expected + variance)(expected)(variance);
      else
        shifts_.null().null().null();
      shifts_(stamp(start + 7 * 3600));
      if (closed)
        shifts_(stamp(start + 23 * 3600));
      else
        shifts_.null();
      shift = shifts_.run();
      if (closed)
        audit(cashier, "close", "shift", shift,
              "Expected " + plain(expected) + "; counted " + plain(expected + variance) +
                  "; variance " + plain(variance),
              start + 23 * 3600);
    }
    for (const Sale& s : sales) sale(s, shift);
  }

  static std::string plain(int64_t cents) {
    const int64_t a = cents < 0 ? -cents : cents;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(a / 100), static_cast<long long>(a % 100));
    return buf;
  }

  int64_t order(const Sale& s, const char* status) {
    orders_(std::string(status))(std::string(s.service));
    if (s.table != 0)
      orders_(s.table);
    else
      orders_.null();
    orders_(s.cashier)(stamp(s.at))(stamp(s.at))(s.subtotal)(s.discount)(s.service_charge)(s.tax)(
        s.tip)(s.total);
    const int64_t id = orders_.run();
    for (const Line& l : s.lines) order_items_(id)(l.item)(l.quantity)(l.price).run();
    return id;
  }

  void sale(const Sale& s, int64_t shift) {
    const int64_t order_id = order(s, "paid");
    sales_ins_(s.total)(std::string(s.service));
    if (s.table != 0)
      sales_ins_(s.table);
    else
      sales_ins_.null();
    sales_ins_(stamp(s.at))(s.cashier)(order_id);
    if (shift != 0)
      sales_ins_(shift);
    else
      sales_ins_.null();
    sales_ins_(std::string(s.method))(s.subtotal)(s.discount)(s.service_charge)(s.tax)(s.tip);
    const int64_t id = sales_ins_.run();
    for (const Line& l : s.lines) sale_items_(id)(l.item)(l.quantity)(l.price).run();
    if (s.refunded) {
      refunds_(id)(s.total / 2)(std::string(s.refund_method))(std::string("Customer complaint"))(
          int64_t{1})(stamp(s.at + 1800))
          .run();
      audit(1, "refund", "sale", id, "Refund " + plain(s.total / 2), s.at + 1800);
    }
    // A voided order now and then, never paid.
    if (s.n % 200 == 100) {
      Sale v = s;
      v.table = 0;
      v.service = "Takeaway";
      const int64_t voided = order(v, "cancelled");
      exec(db_,
           "UPDATE orders SET cancellation_reason = 'Customer left', cancelled_by = 1 "
           "WHERE id = " +
               std::to_string(voided));
      audit(1, "void", "order", voided, "Customer left", s.at + 60);
    }
  }

  void audit(int64_t actor, const char* action, const char* type, int64_t id,
             const std::string& details, int64_t at) {
    audit_(actor)(std::string(action))(std::string(type))(id)(details)(stamp(at)).run();
  }

  // Six orders in the kitchen or held today, four of them on tables.
  void open_orders(int64_t today_start) {
    const char* statuses[] = {"open", "sent_to_kitchen", "ready", "billing", "open", "open"};
    for (int64_t i = 0; i < 6; ++i) {
      Sale s = make_sale(today_start + 9 * 3600 + i * 600, kCashier);
      s.table = i < 4 ? 1 + i : 0;
      s.service = i < 4 ? "Dine in" : "Takeaway";
      order(s, statuses[i]);
    }
  }

  // Orders nobody closed, piled up over the years beyond the six of today: takeaway and delivery
  // (no table), a minute apart before today, in every open status.
  void left_open(int64_t today_start) {
    const char* statuses[] = {"open", "sent_to_kitchen", "ready", "billing"};
    const char* services[] = {"Takeaway", "Delivery"};
    for (int64_t i = 0; i + 6 < active_orders_; ++i) {
      Sale s = make_sale(today_start - 60 * (i + 1), 1 + i % kCashiers);
      s.table = 0;
      s.service = services[i % 2];
      order(s, statuses[i % 4]);
    }
  }

  sqlite3* db_;
  int64_t sales_;
  std::string hash_;
  int64_t active_orders_;
  std::vector<int64_t> prices_;
  std::mt19937_64 rng_{20240501};
  int64_t refund_every_ = refund_every();
  int64_t n_ = 0;
  Insert orders_{db_,
                 "INSERT INTO orders (status, service_type, table_number, cashier_user_id, "
                 "created_at, updated_at, subtotal_cents, discount_cents, service_charge_cents, "
                 "tax_cents, tip_cents, total_cents) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"};
  Insert order_items_{db_,
                      "INSERT INTO order_items (order_id, menu_item_id, quantity, "
                      "unit_price_cents) VALUES (?,?,?,?)"};
  Insert sales_ins_{db_,
                    "INSERT INTO sales (total_cents, service_type, table_number, created_at, "
                    "cashier_user_id, order_id, shift_id, payment_method, subtotal_cents, "
                    "discount_cents, service_charge_cents, tax_cents, tip_cents) VALUES "
                    "(?,?,?,?,?,?,?,?,?,?,?,?,?)"};
  Insert sale_items_{db_,
                     "INSERT INTO sale_items (sale_id, menu_item_id, quantity, unit_price_cents) "
                     "VALUES (?,?,?,?)"};
  Insert refunds_{db_,
                  "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by, "
                  "created_at) VALUES (?,?,?,?,?,?)"};
  Insert shifts_{db_,
                 "INSERT INTO shifts (cashier_user_id, opening_float_cents, closing_cash_cents, "
                 "expected_cash_cents, variance_cents, opened_at, closed_at) VALUES "
                 "(?,?,?,?,?,?,?)"};
  Insert audit_{db_,
                "INSERT INTO audit_log (actor_user_id, action, entity_type, entity_id, details, "
                "created_at) VALUES (?,?,?,?,?,?)"};
};

// Builds the file at `path` (which must not exist) with `sales` sales and `active_orders` orders
// held or in the kitchen (at least the six of today).
inline void build(const std::string& path, int64_t sales, int64_t active_orders = 6) {
  if (auto loaded = load_initial(path); !loaded) {
    std::fprintf(stderr, "building the history file: %s\n", loaded.error().c_str());
    std::abort();
  }
  const auto hash = hash_password(kPassword);
  if (!hash) std::abort();
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) die(db, "open");
  exec(db, "PRAGMA foreign_keys = ON");
  exec(db, "PRAGMA cache_size = -262144");
  exec(db, "BEGIN");
  // The program's indexes are made again once the rows are in: sorting each once is far
  // quicker than keeping them in order row by row.
  std::vector<std::pair<std::string, std::string>> indexes;  // name, statement
  {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &s,
        nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
      indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
  }
  for (const auto& index : indexes) exec(db, "DROP INDEX " + index.first);
  {
    Builder b(db, sales, *hash, active_orders);
    b.build();
  }
  for (const auto& index : indexes) exec(db, index.second);
  exec(db, "COMMIT");
  if (query_int(db, "SELECT COUNT(*) FROM pragma_foreign_key_check") != 0)
    die(db, "foreign key check");
  sqlite3_close(db);
}

}  // namespace history
