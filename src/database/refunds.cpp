/*
 * Records a refund against a sale after checking the reason, the amount, the actor's administrator
 * rights and the amount still refundable. The remaining amount is read, and the refund and its
 * audit row are written, inside one immediate transaction that commits them together.
 */
#include "database/refunds.h"

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/audit_log.h"
#include "database/shared_checks.h"
#include "util/money.h"
#include "util/text.h"

namespace {

constexpr std::string_view kSaleTotalSql = "SELECT total_cents FROM sales WHERE id=?";
constexpr std::string_view kRefundedSoFarSql =
    "SELECT COALESCE(SUM(amount_cents),0) FROM refunds WHERE sale_id=?";
constexpr std::string_view kInsertRefundSql =
    "INSERT INTO refunds (sale_id, amount_cents, method, reason, authorized_by) VALUES (?, ?, ?, "
    "?, ?)";

// What is left to refund: the total, tip included, less the refunds so far.
Result<int64_t> refundable_cents(db::Connection& conn, int64_t sale_id) {
  QV_TRY(auto total, db::query_optional(conn, kSaleTotalSql, {sale_id}, [](const db::Row& r) {
           return r.get<int64_t>("total_cents");
         }));
  if (!total) return fail("Sale was not found");
  QV_TRY(int64_t refunded, db::query_value<int64_t>(conn, kRefundedSoFarSql, {sale_id}));
  // Example: a total of 5000 with refunds of 2000 and 1500 leaves 1500. A sale with no refunds
  // leaves its whole total, because COALESCE gives 0.
  return *total - refunded;
}

}  // namespace

Status record_refund(const std::string& db_path, int64_t sale_id, int64_t amount_cents,
                     PaymentMethod method, std::string_view reason, int64_t actor_user_id) {
  const std::string trimmed = trim_white_space(reason);
  if (trimmed.empty()) return fail("A refund reason is required");
  // Only the lower bound is checked here. The upper bound needs the database and is checked inside
  // the transaction.
  if (amount_cents < 1) return fail("Refund amount must be greater than zero");
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(require_admin(conn, actor_user_id));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  QV_TRY(int64_t remaining, refundable_cents(conn, sale_id));
  // A refund equal to the remaining amount passes and leaves 0 refundable, while one cent more
  // fails.
  if (amount_cents > remaining)
    return fail(fmt::format("Refund exceeds the remaining refundable amount of {}",
                            format_cents_plain(remaining)));
  QV_CHECK(db::execute(conn, kInsertRefundSql,
                       {sale_id, amount_cents, stored_text(method), trimmed, actor_user_id}));
  QV_CHECK(audit(conn, actor_user_id, "refund", "sale", sale_id,
                 fmt::format("{} refund: {}; {}", payment_method_label(method),
                             format_cents_plain(amount_cents), trimmed)));
  return tx.commit();
}
