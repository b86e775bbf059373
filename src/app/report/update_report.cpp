/*
 * Dispatches report messages and starts report loads and exports. Each load gets the next number
 * from app.report_loads. A loaded answer is shown only when its session is current and its number
 * is not below the one shown. Exports copy the shown report's recent sales and wait while any task
 * runs or a reload is pending.
 */
#include "app/report/update_report.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/back_office_rules.h"
#include "app/message.h"
#include "app/report/report_tasks.h"

namespace {

using Task = ui::Task<Message>;

Task on(App& app, Message::ReportRefreshPressed) {
  return start_report_load(app);
}

Task on(App& app, Message::ReportLoaded m) {
  // Late answers lose: if loads 3 and 4 are started and 4 answers first, report_shown becomes 4
  // and load 3 is then dropped.
  if (stale(app, m) || m.load < app.report_shown) return Task::none();
  app.report_shown = m.load;
  take_loaded(std::move(m.result), app.report, app.report_error);
  return Task::none();
}

template <class StartExport>
Task start_export(App& app, const char* writing, StartExport&& export_task) {
  // Checked before busy: the refusal shows even while another task runs.
  if (!app.report) {
    app.export_status = "Load the report before exporting";
    return Task::none();
  }
  // report_reloading keeps an export from writing figures that a pending reload is about to
  // replace.
  if (app.busy || app.report_reloading()) return Task::none();
  app.export_status = writing;
  return export_task(app.db_path, app.report->recent_sales);
}

Task on(App& app, Message::ExportCsvPressed) {
  return start_export(app, "Writing CSV export…", export_csv_task);
}
Task on(App& app, Message::ExportPdfPressed) {
  return start_export(app, "Writing PDF export…", export_pdf_task);
}

Task on(App& app, Message::ExportDone m) {
  app.export_status =
      m.result ? "Export saved to " + *m.result : "Export failed: " + m.result.error();
  return Task::none();
}

}  // namespace

ui::Task<Message> update_report(App& app, ReportMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

ui::Task<Message> start_report_load(App& app) {
  // Only the screen's own load waits for busy; reload_report starts even while tasks run.
  if (app.busy) return Task::none();
  return reload_report(app);
}

namespace {

Task load_report(App& app, bool background) {
  if (!signed_in_admin(app)) return Task::none();
  app.report_error.reset();
  return load_report_task(app.db_path, app.session, ++app.report_loads, background);
}

}  // namespace

ui::Task<Message> reload_report(App& app) {
  return load_report(app, false);
}

ui::Task<Message> reload_report_in_background(App& app) {
  return load_report(app, true);
}
