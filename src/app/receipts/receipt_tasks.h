#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/message_fwd.h"
#include "printer/connection.h"
#include "ui/task.h"

struct Receipt;

// The receipts' tasks: each runs its store operation or print on the pool and ends in exactly
// one message. Those that bring one user's data carry the session they were started in.

ui::Task<Message> load_receipts_task(std::string db_path, uint64_t session);
ui::Task<Message> preview_receipt_task(std::string db_path, int64_t sale_id, uint64_t session);
// The store audits the reprint before the receipt comes back to be printed.
ui::Task<Message> prepare_reprint_task(std::string db_path, int64_t sale_id, int64_t actor_user_id);

// A stored receipt printed again on the pool; ends in Message::ReprintPrinted with the sale id.
ui::Task<Message> print_reprint_task(Receipt receipt, std::optional<std::string> printer_host,
                                     uint16_t printer_port, int64_t sale_id,
                                     std::chrono::milliseconds timeout = escpos::kDefaultTimeout);
