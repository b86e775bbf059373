#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "database/access/connection.h"
#include "models/report.h"
#include "util/result.h"

// The report's all-time figures read from one pass over the sales (beside their refunds' sums)
// and one over their lines, grouped in memory: each the rows, and the order, of the statement that
// computes it alone. A figure is none where the file holds what the program never writes (a value
// of another type, a sum that could leave 64 bits on its way), which only SQLite's own statement
// reads as it would.
struct AllTimeFigures {
  // Orders and money; the refunds and the items sold are not in it.
  std::optional<ReportSummary> sales{};
  std::optional<int64_t> items_sold{};
  std::optional<std::vector<ReportRow>> by_service_type{};
  std::optional<std::vector<ReportRow>> by_payment_method{};
  std::optional<std::vector<ReportRow>> by_cashier{};
  std::optional<std::vector<BestSeller>> best_sellers{};
};

Result<AllTimeFigures> all_time_in_one_pass(db::Connection& conn);
