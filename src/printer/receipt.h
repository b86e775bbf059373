#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "printer/connection.h"
#include "printer/escpos.h"
#include "util/result.h"

struct Receipt;

// Queues one sale's receipt, laid out for 32 characters a line, up to and without the cut.
void queue_receipt(escpos::Commands& out, const Receipt& receipt, int64_t sale_id);

// Prints the receipt on the printer at host:port. Blocking: run it off the main thread. The
// timeout bounds the connect and each send.
Status print_receipt(const Receipt& receipt, const std::optional<std::string>& printer_host,
                     uint16_t printer_port, int64_t sale_id,
                     std::chrono::milliseconds timeout = escpos::kDefaultTimeout);
