#pragma once

#include <optional>
#include <vector>

#include "database/access/connection.h"
#include "models/report.h"
#include "util/result.h"

// The report's all-time figures: the summary and the breakdowns by service type, payment
// method and cashier, each breakdown net of its sales' refunds, in the report's row order.
struct AllTimeGroups {
  ReportSummary summary{};
  std::vector<ReportRow> by_service_type{};
  std::vector<ReportRow> by_payment_method{};
  std::vector<ReportRow> by_cashier{};
};

// One pass over the sales and one over their lines, grouped in memory: the rows and the order
// of the statements that group each breakdown on its own pass. None when a stored value is of
// a type the program never writes, or a sum leaves 64 bits: only SQLite's own statements read
// such a file as they would.
Result<std::optional<AllTimeGroups>> all_time_in_one_pass(db::Connection& conn);
