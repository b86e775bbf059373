#include "app/settings/settings_tasks.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/job_task.h"
#include "app/message.h"
#include "database/backup.h"
#include "database/restore.h"
#include "database/settings.h"

using Task = ui::Task<Message>;

Task create_backup_task(std::string db_path) {
  return job_task([db_path = std::move(db_path)] { return create_backup(db_path); },
                  [](Result<BackupFile> r) { return Message::BackupDone{std::move(r)}; });
}

Task restore_backup_task(std::string db_path, std::string typed_path,
                         std::shared_ptr<DataFileLock> lock) {
  return job_task(
      [db_path = std::move(db_path), typed = std::move(typed_path), lock = std::move(lock)] {
        return lock ? restore_backup(db_path, typed, *lock) : restore_backup(db_path, typed);
      },
      [](Result<InitialData> r) { return Message::RestoreDone{std::move(r)}; });
}

Task save_financial_settings_task(std::string db_path, FinancialSettings settings) {
  return job_task(
      [db_path = std::move(db_path), settings] {
        return save_financial_settings(db_path, settings);
      },
      [](Result<FinancialSettings> r) { return Message::FinancialSettingsSaved{std::move(r)}; });
}

Task save_general_settings_task(std::string db_path, GeneralSettingsInput in) {
  // The store hands back the host and port it was given; the reply carries them beside the
  // outcome, also when the job throws.
  std::string host = in.printer_host;
  const uint16_t port = in.printer_port;
  return job_task(
      [db_path = std::move(db_path), in = std::move(in)] {
        return save_general_settings(db_path, in.restaurant_name, in.restaurant_phone,
                                     in.printer_host, in.printer_port)
            .result;
      },
      [host = std::move(host), port](Status result) {
        return Message::GeneralSettingsSaved{
            .result = std::move(result), .printer_host = host, .printer_port = port};
      });
}
