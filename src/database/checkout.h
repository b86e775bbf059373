#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/enums.h"
#include "models/orders.h"
#include "models/sales.h"
#include "models/table_number.h"
#include "util/result.h"

// The cart as it is paid: copies taken when the payment starts.
struct CheckoutRequest {
  std::optional<int64_t> active_order_id;  // the held order being paid
  std::vector<SaleItem> lines;             // in cart order
  OrderTotals totals;                      // stored as given, never recomputed
  int64_t cashier_user_id = 0;
  std::optional<TableNumber> table_number;  // none for takeaway and delivery
  ServiceType service_type = ServiceType::DineIn;
  PaymentMethod payment_method = PaymentMethod::Cash;
};

// One paid sale: the order (held or new) marked paid with the cart's lines, the sale and its
// lines, all in one transaction. Gives the new sale's id.
Result<int64_t> checkout(const std::string& db_path, const CheckoutRequest& request);
