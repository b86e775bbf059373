#include "app/shifts/update_shifts.h"

#include <string>
#include <utility>
#include <variant>

#include "app/back_office_rules.h"
#include "app/edit_field.h"
#include "app/message.h"
#include "app/shifts/shift_tasks.h"
#include "util/money.h"

namespace {

using Task = ui::Task<Message>;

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

ui::Task<Message> update_shifts(App& app, ShiftsMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

// No busy test: opening the screen always loads; busy holds until every task has answered.
ui::Task<Message> start_shifts_load(App& app) {
  if (!app.current_user) return Task::none();
  app.shift_data_loading = true;
  return load_shifts_task(app.db_path, app.current_user->id, app.session);
}
