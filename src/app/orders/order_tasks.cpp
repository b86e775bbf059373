#include "app/orders/order_tasks.h"

#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "app/print_task.h"
#include "database/open_orders.h"

ui::Task<Message> load_open_orders_task(std::string db_path) {
  return job_task([db_path = std::move(db_path)] { return load_open_orders(db_path); },
                  [](Result<std::vector<Order>> result) {
                    return Message::OpenOrdersLoaded{std::move(result)};
                  });
}

ui::Task<Message> print_sale_receipt_task(Receipt receipt, std::optional<std::string> printer_host,
                                          uint16_t printer_port, int64_t sale_id,
                                          std::chrono::milliseconds timeout) {
  return print_task<Message::ReceiptPrinted>(std::move(receipt), std::move(printer_host),
                                             printer_port, sale_id, timeout);
}

ui::Task<Message> print_split_receipt_task(Receipt receipt, std::optional<std::string> printer_host,
                                           uint16_t printer_port, int64_t sale_id,
                                           std::chrono::milliseconds timeout) {
  return print_sale_receipt_task(std::move(receipt), std::move(printer_host), printer_port, sale_id,
                                 timeout);
}

ui::Task<Message> set_order_status_task(std::string db_path, int64_t order_id, OrderStatus status) {
  return job_task([db_path = std::move(db_path), order_id,
                   status] { return set_order_status(db_path, order_id, status); },
                  [](Result<std::vector<Order>> result) {
                    return Message::OpenOrdersChanged{std::move(result)};
                  });
}

ui::Task<Message> save_order_task(std::string db_path, OrderDraft draft) {
  const std::optional<int64_t> order_id = draft.order_id;
  return job_task([db_path = std::move(db_path),
                   draft = std::move(draft)] { return save_order(db_path, draft); },
                  [order_id](Result<Order> result) {
                    return Message::OrderSaved{std::move(result), order_id};
                  });
}
