/*
 * Handles every message of the tables area: field edits, opening and closing the table form,
 * submitting it, and table-list results. update_tables visits the area variant and hands each kind
 * to an overload of on. Submission checks the text fields with read_table_number and read_seats
 * before it starts save_table_task. Load and save results both end in take_tables, which either
 * replaces App's tables and closes the form or shows the error.
 */
#include "app/tables/update_tables.h"

#include <cctype>
#include <charconv>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/edit_field.h"
#include "app/message.h"
#include "app/message_support.h"
#include "app/tables/table_tasks.h"

namespace {

using Task = ui::Task<Message>;

using TableFormInputs = Inputs<Input<Message::TableNumberChanged, &TableForm::number_text>,
                               Input<Message::TableSeatsChanged, &TableForm::seats_text>,
                               Input<Message::TableReservedSelected, &TableForm::reserved>>;

// Number, seats and reserved edits all go through edit_input, which is given the TableForm and the
// message; TableFormInputs pairs each kind with its TableForm member.
Task on(App& app, input_of<TableFormInputs> auto m) {
  return edit_input<TableFormInputs>(app.table_form, std::move(m));
}

// Every table list, whoever asked for it: a success closes an open form.
Task take_tables(App& app, Result<std::vector<DiningTable>> result) {
  if (result) {
    app.tables = std::move(*result);
    app.table_form.reset();
  } else if (app.table_form) {
    app.table_form->error = std::move(result.error());
  } else {
    app.status = "Table error: " + result.error();
  }
  return Task::none();
}

Task on(App& app, Message::TablesLoaded m) {
  return take_tables(app, std::move(m.result));
}
Task on(App& app, Message::TableSaved m) {
  return take_tables(app, std::move(m.result));
}

Task on(App& app, Message::NewTablePressed) {
  app.table_form = TableForm{};
  return Task::none();
}
Task on(App& app, Message::EditTablePressed m) {
  // Edit mode keeps the table's id so that submission updates this table instead of adding one;
  // the numbers are shown as decimal text, so table 7 with 4 seats shows "7" and "4".
  app.table_form = TableForm{.mode = FormModeEdit{m.table.id},
                             .number_text = std::to_string(m.table.number),
                             .seats_text = std::to_string(m.table.seats),
                             .error = std::nullopt,
                             .reserved = m.table.status == TableStatus::Reserved};
  return Task::none();
}

Task on(App& app, Message::TableFormCancelled) {
  app.table_form.reset();
  return Task::none();
}
Task on(App& app, Message::TableFormSubmitted) {
  // Ignored while busy, for anyone but a signed-in admin, or with no form open, so the form is
  // dereferenced only when it exists.
  if (app.busy || !signed_in_admin(app) || !app.table_form) return Task::none();
  TableForm& form = *app.table_form;
  const auto number = read_table_number(form.number_text);
  // read_table_number accepts anything up to 65535, so the 1 to 255 range is checked here: "0" and
  // "300" both parse but are refused with the form's error.
  if (!number || *number < 1 || *number > 255) {
    form.error = "Table number must be between 1 and 255";
    return Task::none();
  }
  const auto seats = read_seats(form.seats_text);
  if (!seats || *seats < 1 || *seats > 100) {
    form.error = "Seats must be between 1 and 100";
    return Task::none();
  }
  // With no edit mode, id stays empty and the save adds a new table.
  std::optional<int64_t> id;
  if (const auto* edit = std::get_if<FormModeEdit>(&form.mode)) id = edit->id;
  return save_table_task(
      app.db_path,
      TableInput{.id = id, .number = *number, .seats = *seats, .reserved = form.reserved});
}

template <class T>
std::optional<T> read_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // After at most one leading '+' is dropped, the text must start with a digit, so "", " 5" and
  // "++5" are all refused.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  T value{};
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, value);
  // Overflow gives an error code, and trailing characters leave end short of last; for uint8_t,
  // "300" and "12a" both yield nothing.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

ui::Task<Message> update_tables(App& app, TablesMessage message) {
  // Each kind is moved into the on overload that matches it, and a kind with no overload does not
  // compile.
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

ui::Task<Message> start_tables_reload(App& app) {
  // Leaves busy untouched; the reply comes back as TablesLoaded.
  return load_tables_task(app.db_path);
}

std::optional<uint16_t> read_table_number(std::string_view text) {
  return read_unsigned<uint16_t>(text);
}
std::optional<uint8_t> read_seats(std::string_view text) {
  return read_unsigned<uint8_t>(text);
}
