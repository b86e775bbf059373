#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/message_fwd.h"
#include "database/open_orders.h"
#include "models/enums.h"
#include "printer/connection.h"
#include "ui/task.h"

struct Receipt;

// The open orders' tasks.

ui::Task<Message> load_open_orders_task(std::string db_path);

// A paid sale's receipt, printed on the pool; ends in Message::ReceiptPrinted with the sale id.
ui::Task<Message> print_sale_receipt_task(
    Receipt receipt, std::optional<std::string> printer_host, uint16_t printer_port,
    int64_t sale_id, std::chrono::milliseconds timeout = escpos::kDefaultTimeout);

// A split sale's receipt is answered like a checkout's.
ui::Task<Message> print_split_receipt_task(
    Receipt receipt, std::optional<std::string> printer_host, uint16_t printer_port,
    int64_t sale_id, std::chrono::milliseconds timeout = escpos::kDefaultTimeout);

// An order's kitchen status changed; ends in Message::OpenOrdersChanged.
ui::Task<Message> set_order_status_task(std::string db_path, int64_t order_id, OrderStatus status);

// The cart written as an open order; ends in Message::OrderSaved.
ui::Task<Message> save_order_task(std::string db_path, OrderDraft draft);
