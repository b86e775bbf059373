#include "app/settings/settings_tasks.h"

#include <utility>

#include "database/backup.h"
#include "database/settings.h"

using Task = ui::Task<Message>;

Task create_backup_task(std::string db_path) {
  return Task::perform([db_path = std::move(db_path)] { return create_backup(db_path); },
                       [](Result<std::string> r) { return Message::BackupDone{std::move(r)}; });
}

Task restore_backup_task(std::string db_path, std::string typed_path) {
  return Task::perform([db_path = std::move(db_path),
                        typed = std::move(typed_path)] { return restore_backup(db_path, typed); },
                       [](Result<InitialData> r) { return Message::RestoreDone{std::move(r)}; });
}

Task save_financial_settings_task(std::string db_path, FinancialSettings settings) {
  return Task::perform(
      [db_path = std::move(db_path), settings] {
        return save_financial_settings(db_path, settings);
      },
      [](Result<FinancialSettings> r) { return Message::FinancialSettingsSaved{std::move(r)}; });
}

Task save_general_settings_task(std::string db_path, GeneralSettingsInput in) {
  return Task::perform(
      [db_path = std::move(db_path), in = std::move(in)] {
        return save_general_settings(db_path, in.restaurant_name, in.restaurant_phone,
                                     in.printer_host, in.printer_port);
      },
      [](GeneralSettingsOutcome o) {
        return Message::GeneralSettingsSaved{.result = std::move(o.result),
                                             .printer_host = std::move(o.printer_host),
                                             .printer_port = o.printer_port};
      });
}
