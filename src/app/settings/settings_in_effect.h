#pragma once

#include <cstdint>
#include <string>

#include "app/state.h"

// The settings the register works with, as start-up, a save and a restore put them in effect.

// The rates in effect, and their inputs refilled from them.
void apply_financial_settings(App& app, const FinancialSettings& settings);

// The printer in effect is the one the inputs now show: no host while the host input is empty.
void apply_printer_settings(App& app, std::string host_input, uint16_t port);
