#include "app/session/update_session.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/reports/update_reports.h"
#include "app/settings/update_settings.h"
#include "app/tables/update_tables.h"
#include "app/users/user_tasks.h"
#include "files/data_file_lock.h"

namespace {

using Task = ui::Task<Message>;

Task on(App& app, Message::InitialDataLoaded m) {
  if (m.lock) {
    app.db_path = m.lock->database_file();
    app.data_file_lock = std::move(m.lock);
  }
  if (!m.result) {
    app.auth_error = FormFailure("Database error: " + m.result.error());
    app.status = app.auth_error->text;
    return Task::none();
  }
  InitialData& data = *m.result;
  app.menu_items = std::move(data.menu_items);
  app.categories = std::move(data.categories);
  app.tables = std::move(data.tables);
  apply_financial_settings(app, data.financial);
  app.schema_version = data.schema_version;
  // A stored host wins; without one the start-up host stays in effect. An empty stored text
  // counts as no host.
  const std::optional<std::string>& stored_host = data.printer.printer_host;
  apply_printer_settings(
      app, stored_host && !stored_host->empty() ? *stored_host : app.printer_host_input,
      data.printer.printer_port);
  if (!app.tables.empty()) app.selected_table = app.tables.front().number;
  app.restaurant_name = data.restaurant_name.value_or("");
  app.restaurant_phone = std::move(data.restaurant_phone);
  app.auth_mode = data.users_exist ? AuthMode::SignIn : AuthMode::Setup;
  app.status = "Ready — sign in to open the register";
  return Task::none();
}

Task on(App& app, Message::LanguageSelected m) {
  app.language = m.language;
  return Task::none();
}

Task on(App& app, Message::ScreenSelected m) {
  if (!app.current_user) return Task::none();
  if (!signed_in_admin(app) && !staff_may_open(m.screen)) return Task::none();
  enter_screen(app, m.screen);
  switch (m.screen) {
    case Screen::Pos:
    case Screen::Menu:
    case Screen::Settings:
      return Task::none();
    case Screen::Users:
      return load_users_task(app.db_path, app.session);
    case Screen::Report:
      return start_report_load(app);
    case Screen::Tables:
      return start_tables_reload(app);
    case Screen::Receipts:
      return start_receipts_load(app);
    case Screen::Shifts:
      return start_shifts_load(app);
  }
  return Task::none();
}

}  // namespace

void enter_screen(App& app, Screen screen) {
  app.screen = screen;
  app.menu_search.clear();
  app.category_filter = kAllCategories;
}

ui::Task<Message> update_session(App& app, SessionMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}
