/*
 * Reads stored sales back as a history list and as receipts. fetch_receipt reads the sale row into
 * ReceiptSale and then its lines, and only after that does it check the service type and fill the
 * Receipt. preview_receipt and prepare_reprint both go through fetch_receipt. prepare_reprint also
 * writes an audit row in its own transaction.
 */
#include "database/receipts.h"

#include <string_view>
#include <utility>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/audit_log.h"
#include "database/order_record.h"
#include "database/sale_record.h"
#include "models/enums.h"
#include "models/orders.h"
#include "models/sales.h"

namespace {

using db::Row;

// The LEFT JOIN keeps sales whose cashier has no user row and shows them under a fallback name.
// The list stops at the 200 highest sale ids, highest first.
constexpr std::string_view kHistorySql =
    "SELECT s.id, s.total_cents, s.service_type, s.table_number, COALESCE(u.name,'Historical / "
    "unknown') cashier, s.payment_method, s.created_at FROM sales s LEFT JOIN users u ON "
    "u.id=s.cashier_user_id ORDER BY s.id DESC LIMIT 200";
constexpr std::string_view kReceiptSaleSql =
    "SELECT subtotal_cents, discount_cents, service_charge_cents, tax_cents, tip_cents, "
    "total_cents, service_type, table_number, payment_method FROM sales WHERE id=?";
// Categories are left-joined with 'Other' as the fallback name. Menu items are inner-joined, so a
// line appears only while its menu item row exists.
constexpr std::string_view kReceiptLinesSql =
    "SELECT m.id, m.name, m.category_id, COALESCE(c.name,'Other') category, si.unit_price_cents, "
    "m.status, si.quantity, si.modifiers FROM sale_items si JOIN menu_items m ON "
    "m.id=si.menu_item_id LEFT JOIN menu_categories c ON c.id=m.category_id WHERE si.sale_id=? "
    "ORDER BY m.name";

Result<SaleSummary> read_sale_summary(const Row& r) {
  SaleSummary s;
  QV_CHECK(read_sale_columns(r, s));
  return s;
}

// The sale row without its lines; the service type is checked once the lines are read.
struct ReceiptSale {
  OrderTotals totals;
  std::string service_type;
  std::optional<int64_t> table_number;
  std::string payment_method;
};

Result<ReceiptSale> read_receipt_sale(const Row& r) {
  ReceiptSale s;
  OrderTotals& t = s.totals;
  QV_TRY(t.subtotal_cents, r.get<int64_t>("subtotal_cents"));
  QV_TRY(t.discount_cents, r.get<int64_t>("discount_cents"));
  QV_TRY(t.service_charge_cents, r.get<int64_t>("service_charge_cents"));
  QV_TRY(t.tax_cents, r.get<int64_t>("tax_cents"));
  QV_TRY(t.tip_cents, r.get<int64_t>("tip_cents"));
  QV_TRY(t.total_cents, r.get<int64_t>("total_cents"));
  QV_TRY(s.service_type, r.get<std::string>("service_type"));
  QV_TRY(s.table_number, r.get<std::optional<int64_t>>("table_number"));
  QV_TRY(s.payment_method, r.get<std::string>("payment_method"));
  return s;
}

}  // namespace

Result<std::vector<SaleSummary>> load_receipt_history(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  return db::query_all(conn, kHistorySql, {}, read_sale_summary);
}

Result<Receipt> fetch_receipt(db::Connection& conn, int64_t sale_id) {
  QV_TRY(auto sale, db::query_optional(conn, kReceiptSaleSql, {sale_id}, read_receipt_sale));
  if (!sale) return fail("Receipt was not found");
  Receipt receipt;
  // read_order_line fits here because this query returns the same eight column names it reads.
  QV_TRY(receipt.lines, db::query_all(conn, kReceiptLinesSql, {sale_id}, read_order_line));
  // The service type is checked only after the lines are read, so a sale whose service type does
  // not parse fails even when its lines read without error.
  const auto service_type = read_service_type(sale->service_type);
  if (!service_type) return fail("Invalid receipt service type");
  receipt.service_type = *service_type;
  receipt.totals = sale->totals;
  receipt.table_number = sale->table_number;
  receipt.payment_method = read_payment_method_lenient(sale->payment_method);
  return receipt;
}

Result<Receipt> preview_receipt(const std::string& db_path, int64_t sale_id) {
  QV_TRY(auto conn, db::connect(db_path));
  return fetch_receipt(conn, sale_id);
}

Result<Receipt> prepare_reprint(const std::string& db_path, int64_t sale_id,
                                int64_t actor_user_id) {
  QV_TRY(auto conn, db::connect(db_path));
  // The receipt is read before the transaction begins, so a missing sale fails before any audit
  // row is written.
  QV_TRY(Receipt receipt, fetch_receipt(conn, sale_id));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  // If the audit row or the commit fails, no receipt is returned, so no reprint goes ahead without
  // its audit row.
  QV_CHECK(audit(conn, actor_user_id, "reprint", "sale", sale_id, "Receipt reprint requested"));
  QV_CHECK(tx.commit());
  return receipt;
}
