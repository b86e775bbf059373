#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/message.h"
#include "app/state.h"
#include "ui/task.h"

// The actions on the open orders (kitchen status, merge, move, void), the refund dialog and
// the split bill. update_orders routes these kinds here; they share its helpers.
namespace open_orders {
using Task = ui::Task<Message>;
Task on(App& app, Message::SetOrderStatusPressed m);
Task on(App& app, Message::MergeSourceSelected m);
Task on(App& app, Message::MergeIntoPressed m);
Task on(App& app, Message::MoveOrderPressed m);
Task on(App& app, Message::MoveCancelled m);
Task on(App& app, Message::MoveToTableSelected m);
Task on(App& app, Message::VoidOrderPressed m);
Task on(App& app, Message::VoidDialogCancelled m);
Task on(App& app, Message::VoidReasonChanged m);
Task on(App& app, Message::VoidConfirmed m);
Task on(App& app, Message::OrderVoided m);
Task on(App& app, Message::RefundPressed m);
Task on(App& app, Message::RefundDialogCancelled m);
Task on(App& app, Message::RefundAmountChanged m);
Task on(App& app, Message::RefundMethodSelected m);
Task on(App& app, Message::RefundReasonChanged m);
Task on(App& app, Message::RefundConfirmed m);
Task on(App& app, Message::RefundDone m);
Task on(App& app, Message::SplitBillPressed m);
Task on(App& app, Message::SplitDialogCancelled m);
Task on(App& app, Message::SplitQuantityChanged m);
Task on(App& app, Message::SplitDiscountChanged m);
Task on(App& app, Message::SplitTipChanged m);
Task on(App& app, Message::SplitMethodSelected m);
Task on(App& app, Message::SplitChargePressed m);
Task on(App& app, Message::SplitCheckoutDone m);
}  // namespace open_orders

// The void dialog for that order, for a signed-in administrator; anyone else is told why not.
void open_void_dialog(App& app, int64_t order_id);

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

// The line editors (modifiers, split dialog) name cart lines by position. Taken before a
// message is handled, this lets an editor whose line has gone or moved be closed after it.
struct CartLineEditors {
  std::optional<size_t> modifiers_line;
  bool split_open = false;
  std::vector<int64_t> line_items;  // the menu item of each cart line
};
CartLineEditors cart_line_editors(const App& app);
void close_stale_line_editors(App& app, const CartLineEditors& before);
