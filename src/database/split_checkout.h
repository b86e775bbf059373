#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "models/records.h"
#include "util/result.h"

// Part of a held order paid as a sale of its own: copies taken when the payment starts.
struct SplitCheckoutRequest {
  int64_t order_id = 0;
  int64_t cashier_user_id = 0;
  std::vector<SaleItem> lines;  // the quantities taken off the order, in the dialog's order
  OrderTotals totals;           // of the split part, stored as given
  PaymentMethod payment_method = PaymentMethod::Cash;
};

// The split quantities leave the order and are sold; the rest stays open with fresh totals,
// or the order is closed as paid when nothing of value is left. Gives the new sale's id and
// the open orders read after the commit.
Result<std::pair<int64_t, std::vector<Order>>> split_checkout(const std::string& db_path,
                                                              const SplitCheckoutRequest& request);
