#pragma once

#include <cstdint>
#include <string>

#include "app/message_fwd.h"
#include "app/settings/messages.h"
#include "app/state.h"
#include "ui/task.h"

// Settings, backup and restore.
ui::Task<Message> update_settings(App& app, SettingsMessage message);

// The rates in effect, and their inputs refilled from them.
void apply_financial_settings(App& app, const FinancialSettings& settings);

// The printer in effect is the one the inputs now show: no host while the host input is empty.
void apply_printer_settings(App& app, std::string host_input, uint16_t port);
