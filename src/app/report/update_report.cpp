#include "app/report/update_report.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/edit_field.h"
#include "app/report/report_tasks.h"
#include "util/money.h"

namespace {

using Task = ui::Task<Message>;

bool signed_in(const App& app) {
  return app.current_user.has_value();
}

Task on(App& app, Message::ReportRefreshPressed) {
  return start_report_load(app);
}

// A success replaces what is shown and clears its error line; on a failure what is already
// shown stays, with the error.
template <class Value, class Shown>
void take_loaded(Result<Value> result, Shown& shown, std::optional<std::string>& error) {
  if (result) {
    shown = std::move(*result);
    error.reset();
  } else {
    error = std::move(result.error());
  }
}

Task on(App& app, Message::ReportLoaded m) {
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

Task on(App& app, Message::ReceiptsLoaded m) {
  if (stale(app, m)) return Task::none();
  take_loaded(std::move(m.result), app.receipts, app.receipts_error);
  return Task::none();
}

Task on(App& app, Message::ReceiptSearchChanged m) {
  app.receipt_search = std::move(m.text);
  return Task::none();
}

Task on(App& app, Message::ReceiptPreviewPressed m) {
  if (app.busy || !signed_in(app)) return Task::none();
  app.receipts_error.reset();
  return preview_receipt_task(app.db_path, m.sale_id, app.session);
}

Task on(App& app, Message::ReceiptPreviewLoaded m) {
  if (stale(app, m)) return Task::none();
  if (m.result) {
    app.receipt_preview.emplace(m.sale_id, std::move(*m.result));
    app.receipts_error.reset();
  } else {
    app.receipts_error = std::move(m.result.error());
  }
  return Task::none();
}

Task on(App& app, Message::ReceiptPreviewClosed) {
  if (!app.busy) app.receipt_preview.reset();
  return Task::none();
}

Task on(App& app, Message::PreviewPrintPressed m) {
  app.receipt_preview.reset();  // also while busy, when the reprint itself cannot start
  return start_reprint(app, m.sale_id);
}

Task on(App& app, Message::ReprintPressed m) {
  return start_reprint(app, m.sale_id);
}

Task on(App& app, Message::ReprintLoaded m) {
  if (!m.result) {
    app.receipts_error = std::move(m.result.error());
    return Task::none();
  }
  // busy stays set until the print's own result.
  return print_reprint_task(std::move(*m.result), app.printer_host, app.printer_port, m.sale_id);
}

Task on(App& app, Message::ReprintPrinted m) {
  if (m.result) {
    app.status = "Receipt #" + std::to_string(m.sale_id) + " reprinted";
  } else {
    app.status = "Receipt #" + std::to_string(m.sale_id) + " reprint failed: " + m.result.error();
    app.receipts_error = std::move(m.result.error());
  }
  return Task::none();
}

void take_shifts(App& app, Result<ShiftData> result) {
  app.shift_data_loading = false;
  if (result) {
    app.shift_data = std::move(*result);
    app.opening_float_input.clear();
    app.counted_cash_input.clear();
    app.shift_error.reset();
  } else {
    app.shift_error = std::move(result.error());  // the inputs stay for another try
  }
}

Task on(App& app, Message::ShiftsLoaded m) {
  if (stale(app, m)) return Task::none();
  take_shifts(app, std::move(m.result));
  return Task::none();
}
Task on(App& app, Message::ShiftSaved m) {
  if (stale(app, m)) return Task::none();
  take_shifts(app, std::move(m.result));
  return Task::none();
}

Task on(App& app, Message::OpeningFloatChanged m) {
  return edit_field(app, &App::opening_float_input, std::move(m.text), &App::shift_error);
}
Task on(App& app, Message::CountedCashChanged m) {
  return edit_field(app, &App::counted_cash_input, std::move(m.text), &App::shift_error);
}

// The typed amount starts the change, or is refused with `invalid` under the form.
template <class StartChange>
Task start_shift_change(App& app, const std::string& typed, const char* invalid,
                        StartChange&& change_task) {
  if (!signed_in(app)) return Task::none();
  const auto cents = parse_cents(typed);
  if (!cents) {
    app.shift_error = invalid;
    return Task::none();
  }
  return change_task(app.db_path, app.current_user->id, *cents, app.session);
}

Task on(App& app, Message::OpenShiftPressed) {
  return start_shift_change(app, app.opening_float_input, "Enter a valid opening float",
                            open_shift_task);
}
Task on(App& app, Message::CloseShiftPressed) {
  return start_shift_change(app, app.counted_cash_input, "Enter a valid counted cash amount",
                            close_shift_task);
}

}  // namespace

ui::Task<Message> update_reports(App& app, ReportsMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

ui::Task<Message> start_report_load(App& app) {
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

// No busy test: opening the screen always loads; busy holds until every task has answered.
ui::Task<Message> start_receipts_load(App& app) {
  if (!app.current_user) return Task::none();
  return load_receipts_task(app.db_path, app.session);
}
ui::Task<Message> start_shifts_load(App& app) {
  if (!app.current_user) return Task::none();
  app.shift_data_loading = true;
  return load_shifts_task(app.db_path, app.current_user->id, app.session);
}

ui::Task<Message> start_reprint(App& app, int64_t sale_id) {
  if (app.busy || !app.current_user) return Task::none();
  app.receipts_error.reset();
  return prepare_reprint_task(app.db_path, sale_id, app.current_user->id);
}
