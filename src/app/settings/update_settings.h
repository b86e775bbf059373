#pragma once

#include "app/message.h"
#include "app/settings/messages.h"
#include "app/state.h"
#include "ui/task.h"

// Settings, backup and restore.
ui::Task<Message> update_settings(App& app, SettingsMessage message);

// The rates in effect, and their inputs refilled from them.
void apply_financial_settings(App& app, const FinancialSettings& settings);
