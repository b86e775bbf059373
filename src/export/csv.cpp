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

std::string sales_csv(const std::vector<RecentSale>& sales) {
  std::string out = "Sale,Date,Service,Cashier,Payment Method,Total,Refunded\n";
  for (const RecentSale& sale : sales) {
    out +=
        fmt::format("{},{},{},{},{},{},{}\n", sale.id, csv_field(sale.created_at),
                    csv_field(service_with_table(sale.service_type, sale.table_number, " - ")),
                    csv_field(sale.cashier), csv_field(sale.payment_method),
                    format_cents_plain(sale.total_cents), format_cents_plain(sale.refunded_cents));
  }
  return out;
}

Result<std::string> export_sales_csv(const std::filesystem::path& folder,
                                     const std::vector<RecentSale>& sales) {
  return write_export(folder, "csv", sales_csv(sales));
}
