/*
 * Labels a sale's service, appending its table number only when one is set.
 */
#include "export/sale_text.h"

#include <fmt/format.h>

std::string service_text(const RecentSale& sale) {
  if (!sale.table_number) return sale.service_type;
  return fmt::format("{} - Table {}", sale.service_type, *sale.table_number);
}
