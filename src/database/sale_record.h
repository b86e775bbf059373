#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/access/row.h"
#include "models/enums.h"
#include "util/result.h"

// The columns a sale's list row shares with the report's recent sales: id, total_cents,
// service_type, table_number, cashier, payment_method (as its display label), created_at.
template <class Sale>
Status read_sale_columns(const db::Row& r, Sale& s) {
  QV_TRY(s.id, r.get<int64_t>("id"));
  QV_TRY(s.total_cents, r.get<int64_t>("total_cents"));
  QV_TRY(s.service_type, r.get<std::string>("service_type"));
  QV_TRY(s.table_number, r.get<std::optional<int64_t>>("table_number"));
  QV_TRY(s.cashier, r.get<std::string>("cashier"));
  QV_TRY(std::string method, r.get<std::string>("payment_method"));
  s.payment_method = payment_method_display(method);
  QV_TRY(s.created_at, r.get<std::string>("created_at"));
  return {};
}
