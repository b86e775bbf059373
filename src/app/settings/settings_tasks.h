#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/message_fwd.h"
#include "ui/task.h"

class DataFileLock;
struct FinancialSettings;

// The settings screen's store operations, each ending in its own message.

struct GeneralSettingsInput {
  std::string restaurant_name;
  std::string restaurant_phone;
  std::string printer_host;
  uint16_t printer_port = 0;
};

ui::Task<Message> create_backup_task(std::string db_path);
// With the program's lock on the live file, when it holds one, moved to the restored file.
ui::Task<Message> restore_backup_task(std::string db_path, std::string typed_path,
                                      std::shared_ptr<DataFileLock> lock);
ui::Task<Message> save_financial_settings_task(std::string db_path, FinancialSettings settings);
ui::Task<Message> save_general_settings_task(std::string db_path, GeneralSettingsInput input);
