#include "screens/receipts.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/message.h"
#include "models/enums.h"
#include "screens/common/figures.h"
#include "util/money.h"
#include "util/text.h"
#include "util/timestamp.h"

namespace {

// Every search compares with a lower-cased needle; lower-casing it once per view.
bool matches_needle(const SaleSummary& sale, std::string_view needle) {
  if (needle.empty()) return true;
  auto holds = [needle](std::string_view hay) {
    return hay.find(needle) != std::string_view::npos;
  };
  return holds(std::to_string(sale.id)) || holds(to_lower_unicode(sale.cashier)) ||
         holds(to_lower_unicode(sale.service_type)) ||
         (sale.table_number && holds(std::to_string(*sale.table_number)));
}

std::string needle_of(std::string_view search) {
  return to_lower_unicode(trim_white_space_view(search));
}

View receipt_entry(const App& app, const SaleSummary& sale, std::string total,
                   const FigureShapes& totals) {
  return ui::container<Message>(
             ui::row<Message>(
                 {ui::column<Message>(
                      {ui::text<Message>("Receipt #" + std::to_string(sale.id)).size(19),
                       ui::text<Message>(
                           service_with_table(sale.service_type, sale.table_number, " · ") + " · " +
                           sale.cashier + " · " + sale.payment_method + " · " +
                           format_timestamp(sale.created_at))
                           .size(12)})
                      .spacing(4)
                      .width(ui::Fill),
                  figure_cell(std::move(total), 120, totals).size(20),
                  ui::row<Message>(
                      {ui::button<Message>("Preview").padding(5, 10).on_press(
                           unless_busy(app.busy, Message::ReceiptPreviewPressed{sale.id})),
                       task_button("Reprint", "Please wait…", app.busy,
                                   Message::ReprintPressed{sale.id})
                           .padding(5, 10)})
                      .spacing(8)})
                 .spacing(12)
                 .align_y(ui::Align::Center)
                 .width(ui::Fill))
      .padding(12)
      .width(ui::Fill)
      .id("receipt-" + std::to_string(sale.id));  // keeps its widgets while the search narrows
}

// The paper's 420 and the scroll bar beside it; without a width of its own the panel took
// the whole window from its title row, which fills.
constexpr float kPreviewPanelWidth = 460;

// The paper's area is 560 high; a window too short for that and the buttons under it takes
// room from the paper, which scrolls, down to this.
constexpr float kPaperLeastHeight = 240;

View rule() {
  return ui::text<Message>(std::string(32, '-'));
}

View preview_line(const OrderLine& line) {
  const int64_t amount = line.item.price_cents * static_cast<int64_t>(line.quantity);
  std::vector<View> rows{
      ui::row<Message>({ui::text<Message>(std::to_string(line.quantity) + " × " + line.item.name)
                            .width(ui::Fill),
                        figure(format_money(amount))})
          .width(ui::Fill)};
  if (!line.modifiers.empty()) rows.push_back(ui::text<Message>("  ↳ " + line.modifiers).size(12));
  return ui::column<Message>(std::move(rows)).spacing(3).width(ui::Fill);
}

View receipt_paper(int64_t sale_id, const Receipt& receipt) {
  std::vector<View> lines;
  lines.reserve(receipt.lines.size());
  for (const OrderLine& l : receipt.lines) lines.push_back(preview_line(l));

  const OrderTotals& t = receipt.totals;
  std::vector<View> totals{receipt_preview_row("Subtotal", t.subtotal_cents)};
  if (t.discount_cents != 0) totals.push_back(receipt_preview_row("Discount", -t.discount_cents));
  if (t.service_charge_cents != 0)
    totals.push_back(receipt_preview_row("Service charge", t.service_charge_cents));
  if (t.tax_cents != 0) totals.push_back(receipt_preview_row("Tax", t.tax_cents));
  if (t.tip_cents != 0) totals.push_back(receipt_preview_row("Tip", t.tip_cents));

  return ui::container<Message>(
             ui::column<Message>(
                 {ui::text<Message>("QUORVANTA").size(26),
                  ui::text<Message>("Receipt #" + std::to_string(sale_id)),
                  ui::text<Message>(service_with_table(service_type_label(receipt.service_type),
                                                       receipt.table_number, " · "))
                      .size(13),
                  rule(), ui::column<Message>(std::move(lines)).spacing(8).width(ui::Fill), rule(),
                  ui::column<Message>(std::move(totals)).spacing(8).width(ui::Fill),
                  ui::row<Message>({ui::text<Message>("TOTAL").size(20).width(ui::Fill),
                                    figure(format_money(t.total_cents)).size(22)})
                      .align_y(ui::Align::Center)
                      .width(ui::Fill),
                  ui::text<Message>("Paid by: " +
                                    std::string(payment_method_label(receipt.payment_method))),
                  ui::text<Message>("Thank you!")})
                 .spacing(8)
                 .padding(18)
                 .width(420))
      .style(ui::ContainerStyle::BorderedBox);
}

View preview_panel(const App& app, int64_t sale_id, const Receipt& receipt) {
  const std::optional<Message> close = unless_busy(app.busy, Message::ReceiptPreviewClosed{});
  return ui::column<Message>(
             {ui::row<Message>(
                  {ui::text<Message>("Receipt printer preview").size(22).width(ui::Fill),
                   ui::button<Message>("✕").padding(5, 10).on_press(close)})
                  .align_y(ui::Align::Center)
                  .width(ui::Fill),
              ui::scrollable<Message>(receipt_paper(sale_id, receipt))
                  .height(560)
                  .min_height(kPaperLeastHeight)
                  .width(ui::Shrink),
              ui::row<Message>({ui::button<Message>("Close").padding(5, 10).on_press(close),
                                task_button("Print receipt", "Printing…", app.busy,
                                            Message::PreviewPrintPressed{sale_id})
                                    .padding(5, 10)})
                  .spacing(10)})
      .spacing(14)
      .width(kPreviewPanelWidth);
}

View receipts_page(const App& app) {
  const std::string needle = needle_of(app.receipt_search);
  std::vector<View> entries;
  std::vector<const SaleSummary*> shown;
  std::vector<std::string> totals;
  for (const SaleSummary& s : app.receipts)
    if (matches_needle(s, needle)) {
      shown.push_back(&s);
      totals.push_back(format_money(s.total_cents));
    }
  const FigureShapes total_column = figure_shapes(totals);
  for (size_t i = 0; i < shown.size(); ++i)
    entries.push_back(receipt_entry(app, *shown[i], std::move(totals[i]), total_column));

  std::vector<View> page{
      ui::row<Message>(
          {ui::column<Message>(
               {ui::text<Message>("Receipt History").size(28),
                ui::text<Message>(
                    "Reprint the original stored receipt; reprints are audit logged.")})
               .spacing(4)
               .width(ui::Fill),
           ui::text_input<Message>("Receipt, cashier, service, or table…", app.receipt_search)
               .width(360)
               .on_input(
                   [](std::string t) { return Message::ReceiptSearchChanged{std::move(t)}; })})
          .align_y(ui::Align::Center)
          .width(ui::Fill),
      ui::lazy_column<Message>(std::move(entries)).spacing(8)};
  if (app.receipts_error) page.push_back(error_text(*app.receipts_error));
  return ui::column<Message>(std::move(page))
      .spacing(14)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

}  // namespace

bool receipt_matches(const SaleSummary& sale, std::string_view search) {
  return matches_needle(sale, needle_of(search));
}

View receipt_preview_row(std::string label, int64_t cents) {
  return ui::row<Message>(
             {ui::text<Message>(std::move(label)).width(ui::Fill), figure(format_money(cents))})
      .width(ui::Fill);
}

View receipts_view(const App& app) {
  View page = receipts_page(app);
  if (!app.receipt_preview) return uncovered(std::move(page));
  return modal(std::move(page),
               preview_panel(app, app.receipt_preview->first, app.receipt_preview->second),
               Message::ReceiptPreviewClosed{});
}
