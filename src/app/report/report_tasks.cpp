#include "app/report/report_tasks.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/print_task.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/shifts.h"
#include "export/csv.h"
#include "export/pdf.h"
#include "export/write.h"

using Task = ui::Task<Message>;

namespace {

using SalesExport = Result<std::string> (*)(const std::filesystem::path& folder,
                                            const std::vector<RecentSale>& sales);

// Both exports write into the folder beside the database and end in Message::ExportDone.
Task export_task(SalesExport write, std::string db_path, std::vector<RecentSale> sales) {
  return job_task([write, db_path = std::move(db_path),
                   sales = std::move(sales)] { return write(export_folder(db_path), sales); },
                  [](Result<std::string> r) { return Message::ExportDone{std::move(r)}; });
}

using ShiftChange = Result<ShiftData> (*)(const std::string& db_path, int64_t cashier_user_id,
                                          int64_t cents);

// Opening and closing a shift both end in Message::ShiftSaved with the cashier's shifts.
Task shift_change_task(ShiftChange change, std::string db_path, int64_t cashier_user_id,
                       int64_t cents, uint64_t session) {
  return job_task([change, db_path = std::move(db_path), cashier_user_id,
                   cents] { return change(db_path, cashier_user_id, cents); },
                  [session](Result<ShiftData> r) {
                    return Message::ShiftSaved{std::move(r), session};
                  });
}

}  // namespace

Task load_report_task(std::string db_path, uint64_t session, uint64_t load, bool background) {
  Task task = job_task([db_path = std::move(db_path)] { return load_report_data(db_path); },
                       [session, load, background](Result<ReportData> r) {
                         return Message::ReportLoaded{std::move(r), session, load, background};
                       });
  return background ? Task::in_background(std::move(task)) : task;
}

Task export_csv_task(std::string db_path, std::vector<RecentSale> sales) {
  return export_task(export_sales_csv, std::move(db_path), std::move(sales));
}

Task export_pdf_task(std::string db_path, std::vector<RecentSale> sales) {
  return export_task(export_sales_pdf, std::move(db_path), std::move(sales));
}

Task load_receipts_task(std::string db_path, uint64_t session) {
  return job_task([db_path = std::move(db_path)] { return load_receipt_history(db_path); },
                  [session](Result<std::vector<SaleSummary>> r) {
                    return Message::ReceiptsLoaded{std::move(r), session};
                  });
}

Task preview_receipt_task(std::string db_path, int64_t sale_id, uint64_t session) {
  return job_task(
      [db_path = std::move(db_path), sale_id] { return preview_receipt(db_path, sale_id); },
      [sale_id, session](Result<Receipt> r) {
        return Message::ReceiptPreviewLoaded{std::move(r), sale_id, session};
      });
}

Task prepare_reprint_task(std::string db_path, int64_t sale_id, int64_t actor_user_id) {
  return job_task([db_path = std::move(db_path), sale_id,
                   actor_user_id] { return prepare_reprint(db_path, sale_id, actor_user_id); },
                  [sale_id](Result<Receipt> r) {
                    return Message::ReprintLoaded{std::move(r), sale_id};
                  });
}

Task load_shifts_task(std::string db_path, int64_t cashier_user_id, uint64_t session) {
  return job_task([db_path = std::move(db_path),
                   cashier_user_id] { return load_shift_data(db_path, cashier_user_id); },
                  [session](Result<ShiftData> r) {
                    return Message::ShiftsLoaded{std::move(r), session};
                  });
}

Task open_shift_task(std::string db_path, int64_t cashier_user_id, int64_t opening_float_cents,
                     uint64_t session) {
  return shift_change_task(open_shift, std::move(db_path), cashier_user_id, opening_float_cents,
                           session);
}

Task close_shift_task(std::string db_path, int64_t cashier_user_id, int64_t counted_cash_cents,
                      uint64_t session) {
  return shift_change_task(close_shift, std::move(db_path), cashier_user_id, counted_cash_cents,
                           session);
}

Task print_reprint_task(Receipt receipt, std::optional<std::string> printer_host,
                        uint16_t printer_port, int64_t sale_id, std::chrono::milliseconds timeout) {
  return print_task<Message::ReprintPrinted>(std::move(receipt), std::move(printer_host),
                                             printer_port, sale_id, timeout);
}
