#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/enums.h"
#include "models/orders.h"
#include "models/sales.h"
#include "util/result.h"

// A split charges only what the cashier sees: a cart that is not the order as stored must be
// saved first, or the rest of what was rung up would stay unpaid on a closed order.
inline constexpr std::string_view kUnsavedCartSplitRefusal =
    "Hold or send the order to save its changes before splitting the bill";

// Part of a held order paid as a sale of its own: copies taken when the payment starts.
struct SplitCheckoutRequest {
  int64_t order_id = 0;
  int64_t cashier_user_id = 0;
  std::vector<SaleItem> lines;       // the quantities taken off the order, in the dialog's order
  std::vector<SaleItem> cart_lines;  // the whole order as the cashier's screen shows it
  OrderTotals totals;                // of the split part, stored as given
  PaymentMethod payment_method = PaymentMethod::Cash;
};

// The split quantities leave the order and are sold; the rest stays open with fresh totals,
// or the order is closed as paid when no line is left. Refused while the stored order is not
// the one the cashier's cart shows. Gives the new sale's id and the open orders read after
// the commit.
Result<std::pair<int64_t, std::vector<Order>>> split_checkout(const std::string& db_path,
                                                              const SplitCheckoutRequest& request);
