#include "app/settings/update_settings.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "app/auth/session_end.h"
#include "app/edit_field.h"
#include "app/message.h"
#include "app/settings/settings_in_effect.h"
#include "app/settings/settings_tasks.h"
#include "app/startup.h"
#include "util/money.h"
#include "util/text.h"

namespace {

using Task = ui::Task<Message>;

constexpr const char* kPortText = "Printer port must be between 1 and 65535";

bool may_start(const App& app) {
  return !app.busy && signed_in_admin(app);
}

void take_restored(App& app, InitialData data) {
  end_session(app);
  app.menu_items = std::move(data.menu_items);
  app.categories = std::move(data.categories);
  app.tables = std::move(data.tables);
  app.restaurant_name = data.restaurant_name.value_or("");
  app.restaurant_phone = std::move(data.restaurant_phone);
  app.schema_version = data.schema_version;
  apply_financial_settings(app, data.financial);
  // Unlike at start-up, the start-up host does not outlive a restored file without one.
  apply_printer_settings(app, data.printer.printer_host.value_or(""), data.printer.printer_port);
  app.auth_mode = data.users_exist ? AuthMode::SignIn : AuthMode::Setup;
  app.backup_status = "Restore complete. Sign in using the restored database.";
}

Task on(App& app, Message::BackupPressed) {
  if (!may_start(app)) return Task::none();
  app.backup_status = "Creating verified database snapshot…";
  return create_backup_task(app.db_path);
}
// A backup whose history row failed is still a whole backup in the folder: the line says where,
// and that the history lacks it, never that it failed.
std::string backup_done_text(const Result<BackupFile>& result) {
  if (!result) return "Backup failed: " + result.error();
  if (result->unrecorded)
    return fmt::format("Backup saved to {}, but it could not be recorded in the backup history: {}",
                       result->path, *result->unrecorded);
  return "Backup created: " + result->path;
}

Task on(App& app, Message::BackupDone m) {
  app.backup_status = backup_done_text(m.result);
  return Task::none();
}
Task on(App& app, Message::RestorePathChanged m) {
  return edit_field(app, &App::restore_path_input, std::move(m.text), &App::backup_status);
}
Task on(App& app, Message::RestorePressed) {
  if (!may_start(app)) return Task::none();
  if (trim_white_space(app.restore_path_input).empty()) {
    app.backup_status = "Enter the path to a Quorvanta backup";
    return Task::none();
  }
  app.backup_status = "Validating backup and creating a safety snapshot…";
  return restore_backup_task(app.db_path, app.restore_path_input, app.data_file_lock);
}
Task on(App& app, Message::RestoreDone m) {
  if (!m.result) {
    app.backup_status = "Restore rejected: " + m.result.error();
    return Task::none();
  }
  take_restored(app, std::move(*m.result));
  return start_card_focus(app);
}

using SettingsInputs =
    Inputs<Input<Message::TaxRateChanged, &App::tax_rate_input>,
           Input<Message::ServiceChargeChanged, &App::service_charge_input>,
           Input<Message::StaffDiscountLimitChanged, &App::staff_discount_limit_input>,
           Input<Message::RestaurantNameChanged, &App::restaurant_name>,
           Input<Message::RestaurantPhoneChanged, &App::restaurant_phone>,
           Input<Message::PrinterHostChanged, &App::printer_host_input>,
           Input<Message::PrinterPortChanged, &App::printer_port_input>>;
Task on(App& app, input_of<SettingsInputs> auto m) {
  return edit_input<SettingsInputs>(app, std::move(m), &App::settings_error);
}
Task on(App& app, Message::TaxInclusiveSelected m) {
  app.financial_settings.tax_inclusive = m.inclusive;
  return Task::none();
}
Task on(App& app, Message::FinancialSettingsSubmitted) {
  if (!may_start(app)) return Task::none();
  FinancialSettings next = app.financial_settings;
  for (auto [input, bps] :
       {std::pair{&app.tax_rate_input, &next.tax_rate_bps},
        std::pair{&app.service_charge_input, &next.service_charge_bps},
        std::pair{&app.staff_discount_limit_input, &next.staff_discount_limit_bps}}) {
    auto read = parse_percent_bps(*input);
    if (!read) {
      app.settings_error = std::move(read.error());
      return Task::none();
    }
    *bps = *read;
  }
  return save_financial_settings_task(app.db_path, next);
}
Task on(App& app, Message::FinancialSettingsSaved m) {
  if (!m.result) {
    app.settings_error = std::move(m.result.error());
    return Task::none();
  }
  apply_financial_settings(app, *m.result);
  app.status = "Financial settings saved";
  return Task::none();
}

Task on(App& app, Message::GeneralSettingsSubmitted) {
  if (!may_start(app)) return Task::none();
  const auto port = read_port_number(trim_white_space_view(app.printer_port_input));
  if (!port || *port == 0) {
    app.settings_error = kPortText;
    return Task::none();
  }
  return save_general_settings_task(app.db_path,
                                    {.restaurant_name = app.restaurant_name,
                                     .restaurant_phone = app.restaurant_phone,
                                     .printer_host = trim_white_space(app.printer_host_input),
                                     .printer_port = *port});
}
Task on(App& app, Message::GeneralSettingsSaved m) {
  if (!m.result) {
    app.settings_error = m.result.error();
    return Task::none();
  }
  app.printer_host =
      m.printer_host.empty() ? std::nullopt : std::optional<std::string>(m.printer_host);
  app.printer_port = m.printer_port;
  app.status = "General settings saved";
  return Task::none();
}

}  // namespace

ui::Task<Message> update_settings(App& app, SettingsMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}
