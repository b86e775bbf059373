#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

struct FinancialSettings;

// The two saves of the settings screen.

// What the general save hands back: the host and port exactly as passed, and the outcome.
struct GeneralSettingsOutcome {
  std::string printer_host;
  Status result;
  uint16_t printer_port = 0;
};

GeneralSettingsOutcome save_general_settings(const std::string& db_path,
                                             std::string_view restaurant_name,
                                             std::string_view restaurant_phone,
                                             std::string_view printer_host, uint16_t printer_port);

Result<FinancialSettings> save_financial_settings(const std::string& db_path,
                                                  const FinancialSettings& settings);
