#include "printer/receipt.h"

#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "models/orders.h"
#include "models/sales.h"
#include "util/money.h"
#include "util/utf8.h"

namespace {

constexpr std::string_view kNoPrinter =
    "not configured (set POS_PRINTER_HOST); sale remains safely stored";

// Wider amounts widen the row rather than being cut.
std::string totals_row(std::string_view label, int64_t cents) {
  return fmt::format("{:<22} ${:>8}", label, format_cents_plain(cents));
}

// Names and notes are typed by people: a control character in one prints as a space rather
// than costing the whole receipt.
void queue_lines(escpos::Commands& out, const std::vector<OrderLine>& lines) {
  for (const OrderLine& line : lines) {
    out.write_line(fmt::format("{} x {}", line.quantity, printable_line(line.item.name)));
    if (!line.modifiers.empty())
      out.write_line(fmt::format("  > {}", printable_line(line.modifiers)));
    const int64_t amount = static_cast<int64_t>(line.quantity) * line.item.price_cents;
    out.write_line(fmt::format("{:25}${}", "", format_cents_plain(amount)));
  }
}

void queue_totals(escpos::Commands& out, const OrderTotals& t) {
  out.write_line(totals_row("Subtotal", t.subtotal_cents));
  const std::pair<std::string_view, int64_t> optional_rows[] = {
      {"Discount", -t.discount_cents},
      {"Service charge", t.service_charge_cents},
      {"Tax", t.tax_cents},
      {"Tip", t.tip_cents},
  };
  for (const auto& [label, cents] : optional_rows)
    if (cents != 0) out.write_line(totals_row(label, cents));
}

}  // namespace

void queue_receipt(escpos::Commands& out, const Receipt& receipt, int64_t sale_id) {
  using escpos::Justify;
  const std::string separator(32, '-');
  out.initialise().justify(Justify::Centre).bold(true);
  out.write_line("QUORVANTA").bold(false);
  out.write_line(fmt::format("Receipt #{}", sale_id));
  out.write_line(
      service_with_table(service_type_label(receipt.service_type), receipt.table_number, " - "));
  out.justify(Justify::Left).write_line(separator);
  queue_lines(out, receipt.lines);
  out.write_line(separator);
  queue_totals(out, receipt.totals);
  out.bold(true).write_line(
      fmt::format("TOTAL{:20}${}", "", format_cents_plain(receipt.totals.total_cents)));
  out.bold(false);
  out.write_line(fmt::format("Paid by: {}", payment_method_label(receipt.payment_method)));
  out.justify(Justify::Centre).write_line("Thank you!");
  out.print_and_feed();
}

Status print_receipt(const Receipt& receipt, const std::optional<std::string>& printer_host,
                     uint16_t printer_port, int64_t sale_id, std::chrono::milliseconds timeout) {
  if (!printer_host) return fail(std::string(kNoPrinter));
  QV_TRY(auto connection, escpos::Connection::open(*printer_host, printer_port, timeout));
  escpos::Commands commands;
  queue_receipt(commands, receipt, sale_id);
  return commands.cut(connection);
}
