#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/state.h"
#include "screens/common/figures.h"
#include "screens/common/widgets.h"

struct RecentSale;
struct ReportRow;
struct ReportSummary;

// The sales report of an administrator; the refund dialog over it while one is open.
View report_view(const App& app);

View report_summary_card(std::string title, const ReportSummary& summary);
View report_breakdown_table(std::string title, const std::vector<ReportRow>& rows);
// The figures of a table's second and third columns, headings included: every row given them
// takes the same widths, which grow from 65 and 105 to the widest figure.
struct TableFigures {
  FigureShapes second, third;
};
// A heading row: the two headings and "Revenue".
View report_table_header(std::string first, std::string second, const TableFigures& columns = {});
// Every row of the report's tables, so that their columns line up.
View report_table_row(std::string first, std::string second, std::string third,
                      const TableFigures& columns = {});

// Revenue per order, truncated toward zero; 0 without orders.
int64_t report_average_cents(const ReportSummary& summary);
// Sales of $10,000.00 or more draw attention.
inline constexpr int64_t kReviewThresholdCents = 999999;
int64_t review_count(const std::vector<RecentSale>& sales);
// "{} net" once refunded, "⚠ {}" for a large sale, else the total.
std::string recent_sale_total_text(const RecentSale& sale);
