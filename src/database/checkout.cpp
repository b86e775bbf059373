#include "database/checkout.h"

#include <string_view>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/order_record.h"
#include "database/sale_writing.h"
#include "database/shared_checks.h"

namespace {

// The checks made again inside the transaction, since the cart may be older than the file.
Status check_sale(db::Connection& conn, const CheckoutRequest& req) {
  QV_CHECK(check_totals_and_discount(conn, req.cashier_user_id, req.totals));
  QV_CHECK(check_service_table(conn, req.service_type, req.table_number, req.active_order_id));
  for (const auto& line : req.lines) QV_CHECK(require_menu_item_active(conn, line.menu_item_id));
  return {};
}

// The order's id: the held order, now paid, or a new paid order.
Result<int64_t> write_paid_order(db::Connection& conn, const CheckoutRequest& req) {
  return write_order_row(conn, req.active_order_id,
                         {.status = OrderStatus::Paid,
                          .service_type = req.service_type,
                          .table_number = req.table_number,
                          .cashier_user_id = req.cashier_user_id,
                          .totals = req.totals},
                         "Order is no longer available for payment");
}

}  // namespace

Result<int64_t> checkout(const std::string& db_path, const CheckoutRequest& req) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  QV_TRY(auto shift_id, fetch_open_shift_id(conn, req.cashier_user_id));
  QV_CHECK(check_sale(conn, req));
  QV_TRY(int64_t order_id, write_paid_order(conn, req));
  QV_CHECK(insert_order_lines(conn, order_id, req.lines));
  QV_TRY(int64_t sale_id, insert_sale(conn,
                                      {.totals = req.totals,
                                       .service_type = std::string(stored_text(req.service_type)),
                                       .table_number = req.table_number,
                                       .cashier_user_id = req.cashier_user_id,
                                       .order_id = order_id,
                                       .shift_id = shift_id,
                                       .payment_method = req.payment_method},
                                      req.lines));
  QV_CHECK(tx.commit());
  return sale_id;
}
