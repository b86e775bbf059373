#include "screens/shifts.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/message.h"
#include "screens/common/figures.h"
#include "util/money.h"
#include "util/timestamp.h"

namespace {

View amount_input(std::string placeholder, std::string value, TextMessage on_input) {
  return ui::text_input<Message>(std::move(placeholder), std::move(value))
      .padding(5)
      .width(220)
      .on_input(std::move(on_input));
}

View no_open_shift_section(const App& app) {
  return ui::column<Message>(
             {ui::text<Message>("No open shift").size(22),
              ui::text<Message>("Enter the cash drawer opening float to begin reconciliation."),
              ui::row<Message>(
                  {amount_input(
                       "Opening float", app.opening_float_input,
                       [](std::string t) { return Message::OpeningFloatChanged{std::move(t)}; }),
                   task_button("Open shift", "Opening…", app.busy, Message::OpenShiftPressed{})
                       .padding(5, 10)})
                  .spacing(10)})
      .spacing(12)
      .width(ui::Fill);
}

View open_shift_section(const App& app, const ShiftRecord& shift) {
  return ui::column<Message>(
             {ui::row<Message>({ui::text<Message>("Open shift #" + std::to_string(shift.id))
                                    .size(22)
                                    .width(ui::Fill),
                                ui::text<Message>(format_timestamp(shift.opened_at))})
                  .width(ui::Fill),
              ui::row<Message>({shift_stat("Opening float", shift.opening_float_cents),
                                shift_stat("Sales (cash)", shift.sales_cents),
                                shift_stat("Sales (card/other)", shift.non_cash_sales_cents),
                                shift_stat("Refunds (cash)", -shift.refunds_cents),
                                shift_stat("Expected cash", shift.expected_cash_cents)})
                  .spacing(10)
                  // Large amounts take more than a fifth of a narrow window: the cards go on
                  // to a second line rather than cut them.
                  .flow(true)
                  .width(ui::Fill),
              ui::text<Message>("Count the drawer before closing. Only cash sales and cash "
                                "refunds affect expected drawer cash.")
                  .size(12),
              ui::row<Message>(
                  {amount_input(
                       "Counted cash", app.counted_cash_input,
                       [](std::string t) { return Message::CountedCashChanged{std::move(t)}; }),
                   task_button("Close shift", "Closing…", app.busy, Message::CloseShiftPressed{})
                       .padding(5, 10)})
                  .spacing(10)})
      .spacing(14)
      .width(ui::Fill);
}

// Until the load answers, the drawer's state is unknown: neither half may show, or an open
// shift would read "No open shift" with a button to open another.
View loading_section() {
  return ui::text<Message>("Loading shifts…").size(22).width(ui::Fill);
}

View current_shift_section(const App& app) {
  const ShiftData& data = app.shift_data;
  if (app.shift_data_loading) return loading_section();
  return data.open_shift ? open_shift_section(app, *data.open_shift) : no_open_shift_section(app);
}

// The three amount columns, each as wide as its widest amount on every row.
struct ShiftFigures {
  FigureShapes expected, counted, variance;
};

std::string expected_text(const ShiftRecord& s) {
  return "Expected " + format_money(s.expected_cash_cents);
}
std::string counted_text(const ShiftRecord& s) {
  return "Counted " + format_money(s.closing_cash_cents.value_or(0));
}
std::string variance_text(const ShiftRecord& s) {
  return "Variance " + format_money(s.variance_cents.value_or(0));
}

ShiftFigures shift_figures(const std::vector<ShiftRecord>& shifts) {
  std::vector<std::string> expected, counted, variance;
  for (const ShiftRecord& s : shifts) {
    expected.push_back(expected_text(s));
    counted.push_back(counted_text(s));
    variance.push_back(variance_text(s));
  }
  return {figure_shapes(expected), figure_shapes(counted), figure_shapes(variance)};
}

View closed_shift(const ShiftRecord& shift, const ShiftFigures& columns) {
  const std::string closed = shift.closed_at ? format_timestamp(*shift.closed_at) : "Open";
  return ui::row<Message>(
             {ui::column<Message>(
                  {ui::text<Message>("Shift #" + std::to_string(shift.id) + " · " + shift.cashier)
                       .size(17),
                   ui::text<Message>(format_timestamp(shift.opened_at) + " → " + closed).size(11)})
                  .width(ui::Fill),
              figure_cell(expected_text(shift), 170, columns.expected),
              figure_cell(counted_text(shift), 170, columns.counted),
              figure_cell(variance_text(shift), 170, columns.variance)})
      .spacing(10)
      .align_y(ui::Align::Center)
      .width(ui::Fill)
      .id("shift-" + std::to_string(shift.id));
}

}  // namespace

View shift_stat(std::string label, int64_t cents) {
  return ui::container<Message>(ui::column<Message>({ui::text<Message>(std::move(label)).size(12),
                                                     figure(format_money(cents)).size(20)})
                                    .spacing(4))
      .padding(10)
      .width(ui::Fill);
}

View shifts_view(const App& app) {
  const ShiftData& data = app.shift_data;
  std::vector<View> closed;
  closed.reserve(data.closed_shifts.size());
  const ShiftFigures columns = shift_figures(data.closed_shifts);
  for (const ShiftRecord& s : data.closed_shifts) closed.push_back(closed_shift(s, columns));

  std::vector<View> page{
      ui::text<Message>("Shift Reconciliation").size(28),
      ui::text<Message>(
          "Opening float, shift sales, refunds, expected cash, counted cash, and variance."),
      ui::container<Message>(current_shift_section(app)).padding(16).width(ui::Fill),
      ui::text<Message>("Closed shifts").size(21),
      ui::lazy_column<Message>(std::move(closed)).spacing(8)};
  if (app.shift_error) page.push_back(error_text(*app.shift_error));
  return ui::column<Message>(std::move(page))
      .spacing(14)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}
