/*
 * Builds the report screen's pool tasks. The report load is tagged with its session, its load
 * number and whether it runs in the background. The CSV and PDF exports share one builder and
 * differ only in the writer function passed in.
 */
#include "app/report/report_tasks.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "database/reports.h"
#include "export/csv.h"
#include "export/pdf.h"
#include "export/write.h"

using Task = ui::Task<Message>;

namespace {

using SalesExport = Result<std::string> (*)(const std::filesystem::path& folder,
                                            const std::vector<RecentSale>& sales);

// Both exports write into the folder beside the database and end in Message::ExportDone.
Task export_task(SalesExport write, std::string db_path, std::vector<RecentSale> sales) {
  // The function pointer and the sales are captured by value, so the job writes the list as it was
  // when the export started.
  return job_task([write, db_path = std::move(db_path),
                   sales = std::move(sales)] { return write(export_folder(db_path), sales); },
                  [](Result<std::string> r) { return Message::ExportDone{std::move(r)}; });
}

}  // namespace

Task load_report_task(std::string db_path, uint64_t session, uint64_t load, bool background) {
  Task task = job_task([db_path = std::move(db_path)] { return load_report_data(db_path); },
                       [session, load, background](Result<ReportData> r) {
                         return Message::ReportLoaded{std::move(r), session, load, background};
                       });
  // A background load is wrapped so that it does not hold the register; a foreground load is
  // returned as is.
  return background ? Task::in_background(std::move(task)) : task;
}

Task export_csv_task(std::string db_path, std::vector<RecentSale> sales) {
  return export_task(export_sales_csv, std::move(db_path), std::move(sales));
}

Task export_pdf_task(std::string db_path, std::vector<RecentSale> sales) {
  return export_task(export_sales_pdf, std::move(db_path), std::move(sales));
}
