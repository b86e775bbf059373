#include "screens/pos_dialogs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "app/message.h"
#include "app/orders/typed_amounts.h"
#include "screens/common/figures.h"
#include "screens/common/screen_texts.h"
#include "screens/payment_pick_list.h"
#include "util/money.h"

namespace {

View dialog_button(View label, ui::Padding padding, std::optional<Message> press) {
  return ui::button<Message>(std::move(label)).padding(padding).on_press(std::move(press));
}

View text_of(std::string content) {
  return ui::text<Message>(std::move(content));
}

// Both refuse while the task they guard runs; the backdrop still sends the cancel.
View cancel_and_confirm(bool busy, const Wording& w, std::optional<Message> cancel,
                        std::string_view confirm_label, std::optional<Message> confirm) {
  const ui::Padding padding{10, 18};
  return ui::row<Message>({dialog_button(w.text(std::string(w(pos_text::kCancel))), padding,
                                         unless_busy(busy, std::move(cancel))),
                           dialog_button(w.text(std::string(confirm_label)), padding,
                                         unless_busy(busy, std::move(confirm)))})
      .spacing(10);
}

View modifiers_dialog(const App& app, size_t line, const Wording& w) {
  // The line may be gone by the time the editor is drawn; its name is then a placeholder.
  const std::string name = line < app.cart.size() ? app.cart[line].item.name : "Item";
  const ui::Padding padding{5, 10};
  return ui::column<Message>(
             {w.text(fmt::format("{} · {}", w(pos_text::kModifiers), name))
                  .size(theme::text_size::dialog_title),
              w.text(std::string(w(pos_text::kEnterPreparationInstructionsOrOptions))),
              ui::text_input<Message>(std::string(w(pos_text::kNoOnionExtraSpicySauce)),
                                      app.modifiers_input)
                  .padding(10)
                  .font(w.font)
                  .on_input([](std::string text) { return Message::ModifiersChanged{text}; }),
              ui::row<Message>({dialog_button(w.text(std::string(w(pos_text::kCancel))), padding,
                                              Message::ModifiersCancelled{}),
                                dialog_button(w.text(std::string(w(pos_text::kSaveModifiers))),
                                              padding, Message::ModifiersSaved{})})
                  .spacing(10)})
      .spacing(14)
      .width(520);
}

View void_dialog(const App& app, int64_t order_id, const Wording& w) {
  return ui::column<Message>(
             {text_of(fmt::format("{} #{}", w(pos_text::kVoidOrder), order_id))
                  .size(theme::text_size::dialog_title),
              w.text(std::string(w(pos_text::kThisPermanentActionWillBe))),
              ui::text_input<Message>(std::string(w(pos_text::kRequiredReason)),
                                      app.void_reason_input)
                  .padding(10)
                  .font(w.font)
                  .on_input([](std::string text) { return Message::VoidReasonChanged{text}; }),
              error_line(app.void_error),
              cancel_and_confirm(app.busy, w, Message::VoidDialogCancelled{},
                                 app.busy ? w(pos_text::kVoiding) : w(pos_text::kConfirmVoid),
                                 Message::VoidConfirmed{})})
      .spacing(14)
      .width(460);
}

// The least widths of "of" and a line's quantity, and of the quantity picked; a column grows to
// its widest figure.
constexpr float kSplitCountWidth = 70;
constexpr float kSplitPickedWidth = 48;
// A short window takes room from the lines, which scroll, down to this before the dialog scrolls.
constexpr float kSplitLinesLeastHeight = 120;

// The count columns of all lines, so that each is as wide as its widest figure on every line.
struct SplitColumns {
  FigureShapes counts;
  FigureShapes picked;
};

std::string count_text(const OrderLine& line, const Wording& w) {
  return fmt::format("{} {}", w(pos_text::kOf), line.quantity);
}

// One cart line with the quantity picked for this check; "−" and "+" answer while busy too,
// the handler keeps the count within the line.
View split_line(const OrderLine& line, size_t index, uint32_t picked, const Wording& w,
                const SplitColumns& columns) {
  const ui::Padding padding{5, 10};
  std::optional<Message> less;
  if (picked > 0) less = Message::SplitQuantityChanged{index, picked - 1};
  std::optional<Message> more;
  if (picked < line.quantity) more = Message::SplitQuantityChanged{index, picked + 1};
  // The name takes the width the counts leave it and wraps, so "of {}", "−" and "+" stand in
  // one column on every line.
  return ui::row<Message>(
             {text_of(line.item.name).elide(true).width(ui::Fill),
              figure_cell(count_text(line, w), kSplitCountWidth, columns.counts).size(12),
              dialog_button(text_of("−"), padding, std::move(less)),
              figure_cell(std::to_string(picked), kSplitPickedWidth, columns.picked).center_x(),
              dialog_button(text_of("+"), padding, std::move(more))})
      .spacing(8)
      .align_y(ui::Align::Center);
}

View split_dialog(const App& app, const SplitDialog& dialog, const Wording& w) {
  const OrderTotals totals = split_totals(app, dialog);
  std::vector<std::string> counts, picks;
  for (size_t i = 0; i < app.cart.size(); ++i) {
    counts.push_back(count_text(app.cart[i], w));
    // A line's pick can grow to its quantity: the column is as wide as that from the start.
    picks.push_back(std::to_string(app.cart[i].quantity));
  }
  const SplitColumns columns{figure_shapes(counts), figure_shapes(picks)};
  std::vector<View> lines;
  for (size_t i = 0; i < app.cart.size(); ++i) {
    const uint32_t picked = i < dialog.quantities.size() ? dialog.quantities[i] : 0;
    lines.push_back(split_line(app.cart[i], i, picked, w, columns));
  }
  return ui::column<Message>(
             {w.text(std::string(w(UiText::SplitBill))).size(theme::text_size::dialog_title),
              w.text(std::string(w(pos_text::kChooseHowManyOfEach))),
              ui::scrollable<Message>(
                  ui::column<Message>(std::move(lines)).spacing(10).width(ui::Fill))
                  .height(220)
                  .min_height(kSplitLinesLeastHeight)
                  .width(ui::Fill),
              ui::row<Message>(
                  {ui::text_input<Message>(std::string(w(pos_text::kDiscountInput)),
                                           dialog.discount_text)
                       .width(ui::Fill)
                       .on_input([](std::string t) { return Message::SplitDiscountChanged{t}; }),
                   ui::text_input<Message>(std::string(w(pos_text::kTip)), dialog.tip_text)
                       .width(ui::Fill)
                       .on_input([](std::string t) { return Message::SplitTipChanged{t}; })})
                  .spacing(8),
              ui::row<Message>({text_of(std::string(w(pos_text::kPaymentMethod))),
                                payment_pick_list<Message::SplitMethodSelected>(w, dialog.method)})
                  .spacing(8)
                  .align_y(ui::Align::Center),
              // The discount and tip this check is charged: the boxes start with the cart's, and
              // a discount above the part's subtotal counts only up to it.
              text_of(fmt::format("{} -{} · {} {}", w(pos_text::kDiscount),
                                  format_money(totals.discount_cents), w(pos_text::kTip),
                                  format_money(totals.tip_cents)))
                  .size(12),
              text_of(
                  fmt::format("{}: {}", w(pos_text::kSplitTotal), format_money(totals.total_cents)))
                  .size(18),
              error_line(dialog.error),
              cancel_and_confirm(app.busy, w, Message::SplitDialogCancelled{},
                                 app.busy ? w(pos_text::kCharging) : w(pos_text::kChargeSplit),
                                 Message::SplitChargePressed{})})
      .spacing(14)
      .width(480);
}

}  // namespace

View with_pos_dialog(const App& app, View screen) {
  const Wording w(app.language);
  if (app.modifiers_line)
    return modal(std::move(screen), modifiers_dialog(app, *app.modifiers_line, w),
                 Message::ModifiersCancelled{});
  if (app.split_dialog)
    return modal(std::move(screen), split_dialog(app, *app.split_dialog, w),
                 Message::SplitDialogCancelled{});
  if (app.void_dialog_order_id)
    return modal(std::move(screen), void_dialog(app, *app.void_dialog_order_id, w),
                 Message::VoidDialogCancelled{});
  return uncovered(std::move(screen));
}
