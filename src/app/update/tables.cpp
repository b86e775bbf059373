#include "app/update/tables.h"

#include <utility>
#include <vector>

#include "app/tables.h"
#include "app/update/route.h"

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

// Not handled yet: the table form comes with the tables screen.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_tables(App& app, Message message) {
  return visit_area<Area::Tables>(std::move(message),
                                  [&](auto kind) { return on(app, std::move(kind)); });
}

ui::Task<Message> start_tables_reload(App& app) {
  app.busy = true;
  return load_tables_task(app.db_path);
}
