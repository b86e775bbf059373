/*
 * Opens, closes and lists a cashier's cash-drawer shifts. Opening inserts a row and relies on a
 * unique index to refuse a second open shift. Closing runs in one immediate transaction: it finds
 * the open shift, sums its cash sales and cash refunds, and derives expected cash and variance
 * with overflow checks. It then stores them and writes an audit entry. Both open and close then
 * reopen the file through load_shift_data, which reads up to 50 of the cashier's newest shifts
 * with their per-shift sums and splits them into the open one and the closed ones.
 */
#include "database/shifts.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/audit_log.h"
#include "models/shifts.h"
#include "util/money.h"

namespace {

// A refund counts toward the shift of the sale it refunds, through the join on sale_id, not toward
// the shift in which it was given. COALESCE turns a shift with no matching rows into 0 rather than
// NULL.
constexpr std::string_view kShiftsSql =
    "SELECT sh.id, u.name cashier, sh.opening_float_cents, sh.closing_cash_cents, "
    "sh.expected_cash_cents, sh.variance_cents, sh.opened_at, sh.closed_at, COALESCE((SELECT "
    "SUM(s.total_cents) FROM sales s WHERE s.shift_id=sh.id AND s.payment_method='cash'),0) "
    "sales_cents, COALESCE((SELECT SUM(r.amount_cents) FROM refunds r JOIN sales s ON "
    "s.id=r.sale_id WHERE s.shift_id=sh.id AND r.method='cash'),0) refunds_cents, "
    "COALESCE((SELECT SUM(s.total_cents) FROM sales s WHERE s.shift_id=sh.id AND "
    "s.payment_method<>'cash'),0) non_cash_sales_cents FROM shifts sh JOIN users u ON "
    "u.id=sh.cashier_user_id WHERE sh.cashier_user_id=? ORDER BY sh.id DESC LIMIT 50";
constexpr std::string_view kOpenShiftSql =
    "INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (?,?)";
// A cashier has at most one open shift (a unique index), so the order and the limit change no
// result; they keep the newest should a file ever hold two.
constexpr std::string_view kCashiersOpenShiftSql =
    "SELECT id, opening_float_cents FROM shifts WHERE cashier_user_id=? AND closed_at IS NULL "
    "ORDER BY id DESC LIMIT 1";
constexpr std::string_view kCashSalesSql =
    "SELECT COALESCE(SUM(total_cents),0) FROM sales WHERE shift_id=? AND payment_method='cash'";
constexpr std::string_view kCashRefundsSql =
    "SELECT COALESCE(SUM(r.amount_cents),0) FROM refunds r JOIN sales s ON s.id=r.sale_id WHERE "
    "s.shift_id=? AND r.method='cash'";
constexpr std::string_view kCloseShiftSql =
    "UPDATE shifts SET closing_cash_cents=?, expected_cash_cents=?, variance_cents=?, "
    "closed_at=CURRENT_TIMESTAMP WHERE id=?";

// Typed amounts may reach the limits of 64 bits; a sum past them is refused, never wrapped.
constexpr std::string_view kOutOfRange = "Cash amounts are out of range";

// For example, a float of 10000 plus 25000 in cash sales less 3000 in cash refunds gives 32000.
Result<int64_t> expected_cash(int64_t opening_float, int64_t cash_sales, int64_t cash_refunds) {
  int64_t with_sales = 0, expected = 0;
  // Each builtin returns true when the exact result does not fit in int64_t; either overflow
  // refuses instead of wrapping.
  if (__builtin_add_overflow(opening_float, cash_sales, &with_sales) ||
      __builtin_sub_overflow(with_sales, cash_refunds, &expected))
    return fail(std::string(kOutOfRange));
  return expected;
}

Result<ShiftRecord> read_shift(const db::Row& r) {
  ShiftRecord s;
  QV_TRY(s.id, r.get<int64_t>("id"));
  QV_TRY(s.cashier, r.get<std::string>("cashier"));
  QV_TRY(s.opening_float_cents, r.get<int64_t>("opening_float_cents"));
  QV_TRY(s.closing_cash_cents, r.get<std::optional<int64_t>>("closing_cash_cents"));
  QV_TRY(auto stored_expected, r.get<std::optional<int64_t>>("expected_cash_cents"));
  QV_TRY(s.variance_cents, r.get<std::optional<int64_t>>("variance_cents"));
  QV_TRY(s.opened_at, r.get<std::string>("opened_at"));
  QV_TRY(s.closed_at, r.get<std::optional<std::string>>("closed_at"));
  QV_TRY(s.sales_cents, r.get<int64_t>("sales_cents"));
  QV_TRY(s.refunds_cents, r.get<int64_t>("refunds_cents"));
  QV_TRY(s.non_cash_sales_cents, r.get<int64_t>("non_cash_sales_cents"));
  // A closed shift keeps the expected cash stored when it was closed. An open shift has none
  // stored, so it is computed live from its current sums.
  if (stored_expected) {
    s.expected_cash_cents = *stored_expected;
  } else {
    QV_TRY(s.expected_cash_cents,
           expected_cash(s.opening_float_cents, s.sales_cents, s.refunds_cents));
  }
  return s;
}

Status close_open_shift(db::Connection& conn, int64_t cashier_user_id, int64_t counted) {
  // The write lock is taken before the open shift is found, so the sums and the update all see one
  // state of the file.
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  QV_TRY(auto open, find_open_shift(conn, cashier_user_id));
  if (!open) return fail("No open shift was found");
  QV_TRY(int64_t cash_sales, db::query_value<int64_t>(conn, kCashSalesSql, {open->id}));
  QV_TRY(int64_t cash_refunds, db::query_value<int64_t>(conn, kCashRefundsSql, {open->id}));
  QV_TRY(int64_t expected, expected_cash(open->opening_float_cents, cash_sales, cash_refunds));
  int64_t variance = 0;
  // Variance is counted less expected: 31500 counted against 32000 expected gives -500.
  if (__builtin_sub_overflow(counted, expected, &variance)) return fail(std::string(kOutOfRange));
  QV_CHECK(db::execute(conn, kCloseShiftSql, {counted, expected, variance, open->id}));
  // The audit row is written inside the same transaction, so it is committed together with the
  // close.
  QV_CHECK(audit(conn, cashier_user_id, "close", "shift", open->id,
                 fmt::format("Expected {}; counted {}; variance {}", format_cents_plain(expected),
                             format_cents_plain(counted), format_cents_plain(variance))));
  return tx.commit();
}

}  // namespace

Result<std::optional<OpenShift>> find_open_shift(db::Connection& conn, int64_t cashier_user_id) {
  return db::query_optional(conn, kCashiersOpenShiftSql, {cashier_user_id},
                            [](const db::Row& r) -> Result<OpenShift> {
                              OpenShift o;
                              QV_TRY(o.id, r.get<int64_t>("id"));
                              QV_TRY(o.opening_float_cents, r.get<int64_t>("opening_float_cents"));
                              return o;
                            });
}

Result<ShiftData> load_shift_data(const std::string& db_path, int64_t cashier_user_id) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto shifts, db::query_all(conn, kShiftsSql, {cashier_user_id}, read_shift));
  ShiftData data;
  // A shift without closed_at becomes open_shift; every other row goes to closed_shifts in the
  // query's newest-first order.
  for (auto& s : shifts) {
    if (!s.closed_at)
      data.open_shift = std::move(s);
    else
      data.closed_shifts.push_back(std::move(s));
  }
  return data;
}

Result<ShiftData> open_shift(const std::string& db_path, int64_t cashier_user_id,
                             int64_t opening_float_cents) {
  // A negative float is refused before the file is opened.
  if (opening_float_cents < 0) return fail("Opening float cannot be negative");
  {
    // The connection lives only in this block, so it is closed before load_shift_data opens its
    // own.
    QV_TRY(auto conn, db::connect(db_path));
    auto inserted = db::execute(conn, kOpenShiftSql, {cashier_user_id, opening_float_cents});
    if (!inserted) {
      // A UNIQUE failure is recognised by the text of its message and taken as the one-open-shift
      // index refusing; any other error passes through unchanged.
      if (inserted.error().find("UNIQUE") != std::string::npos)
        return fail("This cashier already has an open shift");
      return fail(std::move(inserted).error());
    }
  }
  return load_shift_data(db_path, cashier_user_id);
}

Result<ShiftData> close_shift(const std::string& db_path, int64_t cashier_user_id,
                              int64_t counted_cash_cents) {
  // A negative count is refused before the file is opened.
  if (counted_cash_cents < 0) return fail("Counted cash cannot be negative");
  {
    QV_TRY(auto conn, db::connect(db_path));
    QV_CHECK(close_open_shift(conn, cashier_user_id, counted_cash_cents));
  }
  // The list is read after the closing connection's block has ended, so it reflects the committed
  // close.
  return load_shift_data(db_path, cashier_user_id);
}
