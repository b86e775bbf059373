#include "app/session/startup_tasks.h"

#include <utility>

#include "app/job_task.h"
#include "app/windows.h"
#include "database/initial_load.h"

ui::Task<Message> load_initial_task(std::string db_path) {
  return job_task(
      [db_path = std::move(db_path)] { return load_initial(db_path); },
      [](Result<InitialData> result) { return Message::InitialDataLoaded{std::move(result)}; });
}

ui::Task<Message> boot_task(const App& app) {
  return ui::Task<Message>::batch(
      {open_main_window(app.main_window), load_initial_task(app.db_path)});
}
