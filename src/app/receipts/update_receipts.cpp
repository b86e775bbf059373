/*
 * Dispatches each receipts message to its handler, which updates the receipt list, preview or
 * error in App and may start the next task. A preview or reprint starts only while not busy and
 * signed in. A reprint goes through two tasks, the audited store read and then the print, and its
 * status comes from the print's answer. Loads and previews from an earlier session are dropped on
 * arrival.
 */
#include "app/receipts/update_receipts.h"

#include <string>
#include <utility>
#include <variant>

#include "app/back_office_rules.h"
#include "app/message.h"
#include "app/receipts/receipt_tasks.h"

namespace {

using Task = ui::Task<Message>;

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
    // Only a successful preview replaces the shown one; a failed one leaves any open preview in
    // place and shows the error.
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
    // The status is built from the error before the error is moved into receipts_error.
    app.status = "Receipt #" + std::to_string(m.sale_id) + " reprint failed: " + m.result.error();
    app.receipts_error = std::move(m.result.error());
  }
  return Task::none();
}

}  // namespace

ui::Task<Message> update_receipts(App& app, ReceiptsMessage message) {
  // Each kind goes to the on overload for its type.
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

// No busy test: opening the screen always loads; busy holds until every task has answered.
ui::Task<Message> start_receipts_load(App& app) {
  if (!app.current_user) return Task::none();
  return load_receipts_task(app.db_path, app.session);
}

ui::Task<Message> start_reprint(App& app, int64_t sale_id) {
  // The old error is cleared only once the reprint really starts.
  if (app.busy || !app.current_user) return Task::none();
  app.receipts_error.reset();
  return prepare_reprint_task(app.db_path, sale_id, app.current_user->id);
}
