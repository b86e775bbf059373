#include "app/tables/update_tables.h"

#include <utility>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "app/tables/table_tasks.h"

namespace {

using Task = ui::Task<Message>;

// Every table list, whoever asked for it: a success closes an open form.
Task take_tables(App& app, Result<std::vector<DiningTable>> result) {
  app.busy = false;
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

// Not built yet: the table form comes with the tables screen, which brings a handler for each
// of these kinds; this list and its catch-all go with it.
using NotBuiltYet =
    KindList<Message::NewTablePressed, Message::EditTablePressed, Message::TableNumberChanged,
             Message::TableSeatsChanged, Message::TableReservedSelected,
             Message::TableFormCancelled, Message::TableFormSubmitted>;
template <class Kind>
requires is_one_of<Kind, NotBuiltYet> Task on(App&, const Kind&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_tables(App& app, TablesMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

ui::Task<Message> start_tables_reload(App& app) {
  app.busy = true;
  return load_tables_task(app.db_path);
}
