/*
 * Builds the receipt screen's pool tasks. Each task pairs a store call or a print with the mapping
 * of its result to one message, which carries the sale id. Loads of the user's data also carry the
 * session, so the handler can drop answers from an earlier sign-in. The reprint's print goes
 * through print_task with ReprintPrinted.
 */
#include "app/receipts/receipt_tasks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "app/print_task.h"
#include "database/receipts.h"

using Task = ui::Task<Message>;

Task load_receipts_task(std::string db_path, uint64_t session) {
  // The path is moved into the job, so the work owns its own copy while it runs on the pool.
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

Task print_reprint_task(Receipt receipt, std::optional<std::string> printer_host,
                        uint16_t printer_port, int64_t sale_id, std::chrono::milliseconds timeout) {
  return print_task<Message::ReprintPrinted>(std::move(receipt), std::move(printer_host),
                                             printer_port, sale_id, timeout);
}
