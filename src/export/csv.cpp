#include "export/csv.h"

#include <fmt/format.h>

#include "export/write.h"
#include "models/enums.h"
#include "models/report.h"
#include "util/money.h"

std::string csv_field(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string formula_safe(std::string_view text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
    return std::string(text);
  std::string out(1, '\'');
  out += text;
  return out;
}

namespace {

std::string text_cell(std::string_view text) {
  return csv_field(formula_safe(text));
}

}  // namespace

std::string sales_csv(const std::vector<RecentSale>& sales) {
  std::string out = "Sale,Date,Service,Cashier,Payment Method,Total,Refunded\n";
  for (const RecentSale& sale : sales) {
    out +=
        fmt::format("{},{},{},{},{},{},{}\n", sale.id, text_cell(sale.created_at),
                    text_cell(service_with_table(sale.service_type, sale.table_number, " - ")),
                    text_cell(sale.cashier), text_cell(sale.payment_method),
                    format_cents_plain(sale.total_cents), format_cents_plain(sale.refunded_cents));
  }
  return out;
}

Result<std::string> export_sales_csv(const std::filesystem::path& folder,
                                     const std::vector<RecentSale>& sales) {
  return write_export(folder, "csv", sales_csv(sales));
}
