#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Plain values: copying a record copies all its texts and lists.

struct FinancialSettings {
  int64_t tax_rate_bps = 0;
  bool tax_inclusive = false;
  int64_t service_charge_bps = 0;
  int64_t staff_discount_limit_bps = 2000;
  bool operator==(const FinancialSettings&) const = default;
};

// The port a receipt printer takes jobs on, where nothing else is set.
inline constexpr uint16_t kDefaultPrinterPort = 9100;

struct PrinterSettings {
  std::optional<std::string> printer_host;  // none: printing is off
  uint16_t printer_port = kDefaultPrinterPort;
  bool operator==(const PrinterSettings&) const = default;
};
