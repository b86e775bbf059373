#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/message.h"
#include "printer/connection.h"
#include "ui/task.h"

struct Receipt;
struct RecentSale;

// The report's, receipts' and shifts' tasks: each runs its store operation on the pool and
// ends in exactly one message. Those that bring one user's data carry the session they were
// started in.

// `load` numbers the load among the session's; a background load does not hold the register.
ui::Task<Message> load_report_task(std::string db_path, uint64_t session, uint64_t load = 0,
                                   bool background = false);
// The recent sales written to the export folder beside the database; each ends in
// Message::ExportDone with the written path or the error.
ui::Task<Message> export_csv_task(std::string db_path, std::vector<RecentSale> sales);
ui::Task<Message> export_pdf_task(std::string db_path, std::vector<RecentSale> sales);

ui::Task<Message> load_receipts_task(std::string db_path, uint64_t session);
ui::Task<Message> preview_receipt_task(std::string db_path, int64_t sale_id, uint64_t session);
// The store audits the reprint before the receipt comes back to be printed.
ui::Task<Message> prepare_reprint_task(std::string db_path, int64_t sale_id, int64_t actor_user_id);

ui::Task<Message> load_shifts_task(std::string db_path, int64_t cashier_user_id, uint64_t session);
ui::Task<Message> open_shift_task(std::string db_path, int64_t cashier_user_id,
                                  int64_t opening_float_cents, uint64_t session);
ui::Task<Message> close_shift_task(std::string db_path, int64_t cashier_user_id,
                                   int64_t counted_cash_cents, uint64_t session);

// A stored receipt printed again on the pool; ends in Message::ReprintPrinted with the sale id.
ui::Task<Message> print_reprint_task(Receipt receipt, std::optional<std::string> printer_host,
                                     uint16_t printer_port, int64_t sale_id,
                                     std::chrono::milliseconds timeout = escpos::kDefaultTimeout);
