#include "app/update/reports.h"

#include <utility>

#include "app/update/route.h"

namespace {

using Task = ui::Task<Message>;

// Not handled yet: reports, receipts and shifts come with their own screens.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_reports(App& app, Message message) {
  return visit_area<Area::Reports>(std::move(message),
                                   [&](auto kind) { return on(app, std::move(kind)); });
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
