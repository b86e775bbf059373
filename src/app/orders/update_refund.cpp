/*
 * Handles the refund dialog of a sale. Pressing refund opens the dialog filled with what is still
 * unrefunded, edits change its fields, and confirming checks the typed amount before starting the
 * store task that records the refund. That task's answer either puts its error in the dialog or
 * closes the dialog and reloads the report in the background. All handlers share
 * app.refund_dialog, and cancelling and confirming leave it alone while app.busy is set.
 */
#include "app/orders/update_refund.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "app/edit_field.h"
#include "app/message.h"
#include "app/orders/order_rules.h"
#include "app/orders/refund_tasks.h"
#include "app/report/update_report.h"
#include "util/decimal.h"
#include "util/money.h"

namespace {

// The refund amount as typed, in cents, or the text that says why it is refused.
Result<int64_t> read_refund_cents(const RefundDialog& dialog) {
  // The amount is refused when the text does not parse, is negative or has more than two decimal
  // places, so every accepted amount is a whole number of cents.
  const std::optional<Decimal> amount = read_decimal(dialog.amount_text);
  if (!amount || amount->negative || amount->scale > 2)
    return fail("Enter a positive refund amount");
  const std::optional<int64_t> cents = decimal_hundredths(*amount);
  if (!cents) return fail("Refund amount is too large");
  // The cap is what the sale has left. With a total of 2500 and 1000 already refunded, typing
  // 15.01 gives 1501, which is above 1500 and refused, while 15.00 passes.
  const int64_t remaining = dialog.total_cents - dialog.refunded_cents;
  if (*cents > remaining)
    return fail(fmt::format("Refund cannot exceed {}", format_money(remaining)));
  return *cents;
}

}  // namespace

namespace refund {

Task on(App& app, Message::RefundPressed m) {
  if (!signed_in_admin(app)) return Task::none();
  // Any open dialog is replaced. The amount starts at the remaining cents, so confirming at once
  // asks to refund the rest of the sale.
  app.refund_dialog =
      RefundDialog{.sale_id = m.sale_id,
                   .total_cents = m.total_cents,
                   .refunded_cents = m.refunded_cents,
                   .amount_text = format_cents_plain(m.total_cents - m.refunded_cents),
                   .reason = {},
                   .method = PaymentMethod::Cash,
                   .error = std::nullopt};
  return Task::none();
}
Task on(App& app, Message::RefundDialogCancelled) {
  if (!app.busy) app.refund_dialog.reset();
  return Task::none();
}
Task on(App& app, Message::RefundAmountChanged m) {
  return edit_field(app.refund_dialog, &RefundDialog::amount_text, std::move(m.text));
}
Task on(App& app, Message::RefundMethodSelected m) {
  return edit_field(app.refund_dialog, &RefundDialog::method, m.method);
}
Task on(App& app, Message::RefundReasonChanged m) {
  return edit_field(app.refund_dialog, &RefundDialog::reason, std::move(m.text));
}
Task on(App& app, Message::RefundConfirmed) {
  if (app.busy || !signed_in_admin(app) || !app.refund_dialog) return Task::none();
  RefundDialog& dialog = *app.refund_dialog;
  const Result<int64_t> cents = read_refund_cents(dialog);
  if (!cents) {
    dialog.error = cents.error();
    return Task::none();
  }
  return record_refund_task(app.db_path, RefundRequest{.sale_id = dialog.sale_id,
                                                       .amount_cents = *cents,
                                                       .method = dialog.method,
                                                       .reason = dialog.reason,
                                                       .actor_user_id = app.current_user->id});
}
Task on(App& app, Message::RefundDone m) {
  if (!m.result) {
    if (app.refund_dialog) app.refund_dialog->error = std::move(m.result.error());
    return Task::none();
  }
  app.refund_dialog.reset();
  app.status = "Refund recorded";
  return reload_report_in_background(app);
}

}  // namespace refund
