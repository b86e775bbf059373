/*
 * Wraps the two dining-table store calls as jobs: each moves its arguments into the job closure,
 * runs the store call through job_task and turns the returned Result into a Message. update_tables
 * then takes that message in through take_tables.
 */
#include "app/tables/table_tasks.h"

#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "database/dining_tables.h"

ui::Task<Message> load_tables_task(std::string db_path) {
  return job_task([db_path = std::move(db_path)] { return load_tables(db_path); },
                  [](Result<std::vector<DiningTable>> result) {
                    return Message::TablesLoaded{std::move(result)};
                  });
}

ui::Task<Message> save_table_task(std::string db_path, TableInput input) {
  return job_task([db_path = std::move(db_path), input] { return save_table(db_path, input); },
                  [](Result<std::vector<DiningTable>> result) {
                    return Message::TableSaved{std::move(result)};
                  });
}
