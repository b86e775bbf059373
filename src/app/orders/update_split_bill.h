#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/message.h"
#include "app/state.h"
#include "ui/task.h"

// The split bill: part of the cart's order paid as a sale of its own. update_orders routes
// these kinds here; what they do to the cart goes through cart.h.
namespace split_bill {
using Task = ui::Task<Message>;
Task on(App& app, Message::SplitBillPressed m);
Task on(App& app, Message::SplitDialogCancelled m);
Task on(App& app, Message::SplitQuantityChanged m);
Task on(App& app, Message::SplitDiscountChanged m);
Task on(App& app, Message::SplitTipChanged m);
Task on(App& app, Message::SplitMethodSelected m);
Task on(App& app, Message::SplitChargePressed m);
Task on(App& app, Message::SplitCheckoutDone m);
}  // namespace split_bill

// A cart line whose chosen quantity in the split dialog is above 0.
struct SplitPick {
  size_t line = 0;
  uint32_t quantity = 0;
  bool operator==(const SplitPick&) const = default;
};

// The picks in cart order. Only lines the dialog was sized to and still in the cart count.
std::vector<SplitPick> split_picks(const SplitDialog& dialog, const std::vector<OrderLine>& cart);

// Copies of the picked lines with the chosen quantities: the split receipt's lines.
std::vector<OrderLine> split_lines(const std::vector<SplitPick>& picks,
                                   const std::vector<OrderLine>& cart);

// The picked lines as the split sale stores them.
std::vector<SaleItem> split_sale_items(const std::vector<SplitPick>& picks,
                                       const std::vector<OrderLine>& cart);
