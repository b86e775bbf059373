#include "app/reports/update_reports.h"

#include <utility>
#include <variant>

namespace {

using Task = ui::Task<Message>;

// Not built yet: the report, receipts and shifts screens bring a handler for each kind of this area; until then
// every kind changes nothing, and this catch-all goes when they come.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_reports(App& app, ReportsMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

// These loads start nothing until their store operations exist; they leave `busy` alone so
// that no flag is left set without a result to clear it.
ui::Task<Message> start_report_load(App&) {
  return Task::none();
}
ui::Task<Message> start_receipts_load(App&) {
  return Task::none();
}
ui::Task<Message> start_shifts_load(App&) {
  return Task::none();
}
