#include "screens/report.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "app/message.h"
#include "models/enums.h"
#include "util/money.h"
#include "util/timestamp.h"

namespace {

constexpr float kRecentSalesMinHeight = 320;
// "Refund more" is wider than "Refund"; one width for both keeps the columns of every row in line.
constexpr float kActionWidth = 130;

View title(std::string t) {
  return ui::text<Message>(std::move(t)).size(28);
}

View loading_view(const App& app) {
  View line =
      app.report_error ? error_text(*app.report_error) : ui::text<Message>("Loading sales report…");
  return ui::column<Message>({title("Report"), std::move(line),
                              ui::button<Message>("Retry").padding(5, 10).on_press(
                                  unless_busy(app.busy, Message::ReportRefreshPressed{}))})
      .spacing(14)
      .padding(20)
      .width(ui::Fill);
}

View header(const App& app) {
  // A refund's reload does not hold the register, but the figures are still being read.
  const bool refreshing = app.busy || app.report_reloading();
  return ui::row<Message>(
             {ui::column<Message>(
                  {title("Report"), ui::text<Message>("Sales performance and order history")})
                  .spacing(4)
                  .width(ui::Fill),
              ui::button<Message>(refreshing ? "Refreshing…" : "Refresh")
                  .padding(9, 15)
                  .on_press(unless_busy(refreshing, Message::ReportRefreshPressed{}))})
      .align_y(ui::Align::Center)
      .width(ui::Fill);
}

View review_banner(const std::vector<RecentSale>& sales) {
  const int64_t count = review_count(sales);
  if (count == 0) return ui::text<Message>("");
  return ui::container<Message>(ui::text<Message>("Review recommended: " + std::to_string(count) +
                                                  " recent sale(s) total $10,000 or more."))
      .padding(10);
}

// A table of a name, a count and an amount per row, under its headings.
struct TableLine {
  std::string name, count, amount;
};

View figures_table(std::string title, std::string name_heading, std::string count_heading,
                   const std::vector<TableLine>& lines) {
  std::vector<std::string> counts{count_heading}, amounts{"Revenue"};
  for (const TableLine& l : lines) {
    counts.push_back(l.count);
    amounts.push_back(l.amount);
  }
  const TableFigures columns{figure_shapes(counts), figure_shapes(amounts)};
  std::vector<View> rows{
      report_table_header(std::move(name_heading), std::move(count_heading), columns)};
  for (const TableLine& l : lines)
    rows.push_back(report_table_row(l.name, l.count, l.amount, columns));
  return titled_card(std::move(title), ui::column<Message>(std::move(rows)).spacing(6));
}

View best_sellers_table(const std::vector<BestSeller>& sellers) {
  std::vector<TableLine> lines;
  for (const BestSeller& b : sellers)
    lines.push_back({b.name, std::to_string(b.quantity), format_money(b.revenue_cents)});
  return figures_table("Best sellers", "Menu item", "Qty", lines);
}

// The figures of the sale, date and total columns, headings included.
struct SaleFigures {
  FigureShapes sale, date, total;
};

SaleFigures sale_figures(const std::vector<RecentSale>& sales) {
  std::vector<std::string> ids{"Sale"}, dates{"Date"}, totals{"Total"};
  for (const RecentSale& s : sales) {
    ids.push_back(fmt::format("#{}", s.id));
    dates.push_back(format_timestamp(s.created_at));
    totals.push_back(recent_sale_total_text(s));
  }
  return {figure_shapes(ids), figure_shapes(dates), figure_shapes(totals)};
}

View sale_cells(const SaleFigures& columns, std::string sale, std::string date, View service,
                View cashier, std::string total, View action) {
  return ui::row<Message>({figure_cell(std::move(sale), 70, columns.sale),
                           figure_cell(std::move(date), 160, columns.date),
                           std::move(service).width(ui::Fill), std::move(cashier).width(170),
                           figure_cell(std::move(total), 120, columns.total),
                           std::move(action).width(kActionWidth)})
      .spacing(10)
      .align_y(ui::Align::Center)
      .width(ui::Fill);
}

View refund_button(const RecentSale& sale) {
  std::optional<Message> press;
  if (sale.refunded_cents < sale.total_cents)
    press = Message::RefundPressed{sale.id, sale.total_cents, sale.refunded_cents};
  return ui::button<Message>(sale.refunded_cents != 0 ? "Refund more" : "Refund")
      .padding(5, 10)
      .on_press(std::move(press));
}

View recent_sales_table(const std::vector<RecentSale>& sales) {
  const SaleFigures columns = sale_figures(sales);
  std::vector<View> rows{sale_cells(columns, "Sale", "Date", ui::text<Message>("Service"),
                                    ui::text<Message>("Cashier"), "Total",
                                    ui::text<Message>("Action"))
                             .id("recent-sales-heading")};
  // By id, a refund that changes one sale's row patches that row alone.
  for (const RecentSale& s : sales)
    rows.push_back(
        sale_cells(columns, fmt::format("#{}", s.id), format_timestamp(s.created_at),
                   ui::text<Message>(service_with_table(s.service_type, s.table_number, " · ")),
                   ui::text<Message>(s.cashier), recent_sale_total_text(s), refund_button(s))
            .id(fmt::format("recent-sale-{}", s.id)));
  return ui::lazy_column<Message>(std::move(rows))
      .spacing(6)
      .height(ui::Length::fill_portion(2))
      .min_height(kRecentSalesMinHeight);
}

std::string audit_subject(const AuditEntry& e) {
  return e.action + " " + e.entity_type + " #" + std::to_string(e.entity_id);
}

View audit_table(const std::vector<AuditEntry>& entries) {
  // The subject ends in the entity's id, so it is a figure column too.
  std::vector<std::string> dates, subjects;
  for (const AuditEntry& e : entries) {
    dates.push_back(format_timestamp(e.created_at));
    subjects.push_back(audit_subject(e));
  }
  const FigureShapes date_column = figure_shapes(dates), subject_column = figure_shapes(subjects);
  std::vector<View> rows;
  rows.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    rows.push_back(ui::row<Message>({figure_cell(dates[i], 155, date_column),
                                     figure_cell(subjects[i], 170, subject_column),
                                     ui::text<Message>(entries[i].actor).width(130),
                                     ui::text<Message>(entries[i].details).width(ui::Fill)})
                       .spacing(8)
                       .width(ui::Fill));
  return ui::lazy_column<Message>(std::move(rows))
      .spacing(6)
      .height(ui::Fill)
      .min_height(kRecentSalesMinHeight / 2);
}

// The summary, the breakdowns and ten best sellers already fill a window 800 high, which left
// the two lists no height at all; so the page scrolls, and the lists keep room for several
// rows in their two to one shares.
View report_page(const App& app, const ReportData& report) {
  // An export waits for a refund's reload, so that it never writes the figures from before.
  const bool waiting = app.busy || app.report_reloading();
  std::optional<Message> csv = unless_busy(waiting, Message::ExportCsvPressed{});
  std::optional<Message> pdf = unless_busy(waiting, Message::ExportPdfPressed{});
  View page = ui::column<Message>(
                  {header(app),
                   ui::row<Message>({report_summary_card("Today", report.today),
                                     report_summary_card("All time", report.all_time)})
                       .spacing(14)
                       .width(ui::Fill),
                   review_banner(report.recent_sales),
                   ui::row<Message>(
                       {report_breakdown_table("Sales by service", report.by_service_type),
                        report_breakdown_table("Sales by cashier", report.by_cashier),
                        report_breakdown_table("Sales by payment method", report.by_payment_method),
                        best_sellers_table(report.best_sellers)})
                       .spacing(14)
                       .flow(true)
                       .width(ui::Fill),
                   ui::row<Message>(
                       {ui::text<Message>("Recent sales").size(22).width(ui::Fill),
                        ui::button<Message>("Export CSV").padding(8, 14).on_press(std::move(csv)),
                        ui::button<Message>("Export PDF").padding(8, 14).on_press(std::move(pdf))})
                       .spacing(8)
                       .align_y(ui::Align::Center)
                       .width(ui::Fill),
                   ui::text<Message>(app.export_status.value_or("")).size(12),
                   recent_sales_table(report.recent_sales), ui::text<Message>("Audit log").size(22),
                   audit_table(report.audit_log)})
                  .spacing(14)
                  .padding(20)
                  .width(ui::Fill)
                  .height(ui::Fill);
  return ui::scrollable<Message>(std::move(page)).width(ui::Fill).height(ui::Fill);
}

View labelled(std::string label, View control) {
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(12), std::move(control)})
      .spacing(5);
}

View refund_dialog(const App& app, const RefundDialog& dialog) {
  std::vector<std::string> methods;
  for (PaymentMethod m : kPaymentMethods) methods.emplace_back(payment_method_label(m));
  auto method_of = [](std::string label) {
    PaymentMethod chosen = PaymentMethod::Cash;
    for (PaymentMethod m : kPaymentMethods)
      if (payment_method_label(m) == label) chosen = m;
    return Message::RefundMethodSelected{chosen};
  };
  return ui::column<Message>(
             {ui::text<Message>("Refund sale #" + std::to_string(dialog.sale_id)).size(24),
              ui::text<Message>("Remaining refundable amount: " +
                                format_money(dialog.total_cents - dialog.refunded_cents)),
              labelled("Amount", ui::text_input<Message>("0.00", dialog.amount_text)
                                     .padding(10)
                                     .on_input([](std::string t) {
                                       return Message::RefundAmountChanged{std::move(t)};
                                     })),
              labelled("Refund method",
                       ui::pick_list<Message>(std::move(methods),
                                              std::string(payment_method_label(dialog.method)),
                                              method_of)
                           .padding(10)),
              labelled("Reason", ui::text_input<Message>("Required refund reason…", dialog.reason)
                                     .padding(10)
                                     .on_input([](std::string t) {
                                       return Message::RefundReasonChanged{std::move(t)};
                                     })),
              error_line(dialog.error),
              ui::row<Message>(
                  {ui::button<Message>("Cancel").padding(10, 18).on_press(
                       unless_busy(app.busy, Message::RefundDialogCancelled{})),
                   task_button("Confirm refund", "Refunding…", app.busy, Message::RefundConfirmed{})
                       .padding(10, 18)})
                  .spacing(10)})
      .spacing(12)
      .width(480);
}

}  // namespace

int64_t report_average_cents(const ReportSummary& summary) {
  return summary.orders == 0 ? 0 : summary.revenue_cents / summary.orders;
}

int64_t review_count(const std::vector<RecentSale>& sales) {
  return std::ranges::count_if(
      sales, [](const RecentSale& s) { return s.total_cents > kReviewThresholdCents; });
}

std::string recent_sale_total_text(const RecentSale& sale) {
  if (sale.refunded_cents > 0) return format_money(sale.total_cents - sale.refunded_cents) + " net";
  if (sale.total_cents > kReviewThresholdCents) return "⚠ " + format_money(sale.total_cents);
  return format_money(sale.total_cents);
}

View report_table_row(std::string first, std::string second, std::string third,
                      const TableFigures& columns) {
  return ui::row<Message>({ui::text<Message>(std::move(first)).width(ui::Fill),
                           figure_cell(std::move(second), 65, columns.second),
                           figure_cell(std::move(third), 105, columns.third)})
      .spacing(8)
      .width(ui::Fill);
}

View report_table_header(std::string first, std::string second, const TableFigures& columns) {
  return report_table_row(std::move(first), std::move(second), "Revenue", columns);
}

View report_breakdown_table(std::string title, const std::vector<ReportRow>& rows) {
  std::vector<TableLine> lines;
  for (const ReportRow& r : rows)
    lines.push_back({r.label, std::to_string(r.orders), format_money(r.revenue_cents)});
  return figures_table(std::move(title), "Type", "Orders", lines);
}

View report_summary_card(std::string title, const ReportSummary& s) {
  return ui::container<Message>(
             ui::column<Message>(
                 {ui::text<Message>(std::move(title)).size(18),
                  ui::text<Message>(format_money(s.revenue_cents)).size(27),
                  ui::text<Message>(std::to_string(s.orders) + " orders · " +
                                    std::to_string(s.items_sold) + " items · " +
                                    format_money(report_average_cents(s)) + " average")
                      .size(13),
                  ui::text<Message>("Gross " + format_money(s.gross_cents) + " · discounts -" +
                                    format_money(s.discount_cents) + " · service " +
                                    format_money(s.service_charge_cents) + " · tax " +
                                    format_money(s.tax_cents) + " · tips " +
                                    format_money(s.tip_cents) + " · refunds -" +
                                    format_money(s.refunds_cents))
                      .size(12)})
                 .spacing(6))
      .padding(14)
      .width(ui::Fill);
}

View report_view(const App& app) {
  if (!app.report) return loading_view(app);
  View page = report_page(app, *app.report);
  if (!app.refund_dialog) return uncovered(std::move(page));
  return modal(std::move(page), refund_dialog(app, *app.refund_dialog),
               Message::RefundDialogCancelled{});
}
