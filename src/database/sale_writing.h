#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/access/connection.h"
#include "models/enums.h"
#include "models/orders.h"
#include "models/table_number.h"
#include "util/result.h"

struct SaleItem;

// A sale as checkout and split checkout store it, on the caller's connection and inside its
// transaction.
struct NewSale {
  OrderTotals totals;  // stored as given
  std::string service_type;
  std::optional<TableNumber> table_number;
  int64_t cashier_user_id = 0;
  int64_t order_id = 0;
  std::optional<int64_t> shift_id;
  PaymentMethod payment_method = PaymentMethod::Cash;
};

// A sale needs no shift: without an open one it belongs to none.
Result<std::optional<int64_t>> fetch_open_shift_id(db::Connection& conn, int64_t cashier_user_id);

// The sale row, then its lines in the order given; gives the sale's id.
Result<int64_t> insert_sale(db::Connection& conn, const NewSale& sale,
                            const std::vector<SaleItem>& lines);
