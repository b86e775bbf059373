#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/job_task.h"
#include "app/message.h"
#include "models/sales.h"
#include "printer/receipt.h"
#include "ui/task.h"

// Prints the receipt on the pool, never on the main thread, and ends in the one message
// `Printed` with the result and the sale id.
template <class Printed>
ui::Task<Message> print_task(Receipt receipt, std::optional<std::string> printer_host,
                             uint16_t printer_port, int64_t sale_id,
                             std::chrono::milliseconds timeout) {
  return job_task(
      [receipt = std::move(receipt), host = std::move(printer_host), printer_port, sale_id,
       timeout] { return print_receipt(receipt, host, printer_port, sale_id, timeout); },
      [sale_id](Status result) {
        return Printed{std::move(result), sale_id};
      });
}
