#pragma once

#include <string>
#include <vector>

#include "database/access/connection.h"
#include "util/result.h"

struct ReportData;
struct ReportSummary;

// The sales report. "Today" is the local calendar day: stored UTC times are turned into local
// time before their date is compared with today's.

// Sales, refunds and items sold, for all time or for today. Revenue is the sales' totals with
// tips; refunds stand beside it, taken from the refunds made in the period.
Result<ReportSummary> report_summary(db::Connection& conn, bool today);

// Both summaries, the breakdowns net of refunds, the best sellers, the 50 newest sales and
// the 100 newest audit rows.
Result<ReportData> load_report_data(const std::string& db_path);
