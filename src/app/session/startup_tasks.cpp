#include "app/session/startup_tasks.h"

#include <memory>
#include <utility>

#include "app/job_task.h"
#include "app/message.h"
#include "app/windows/windows.h"
#include "database/database_copy.h"
#include "database/initial_load.h"
#include "export/write.h"
#include "files/data_file_lock.h"

namespace {

// The lock comes first: a copy refused by it opens no connection and writes nothing. From
// then on the program works on the file the lock holds, by the name the system gives it, so
// that a link changed later leads nowhere else.
struct StartUp {
  std::shared_ptr<DataFileLock> lock;
  Result<InitialData> data;
};

Result<StartUp> start_up(const std::string& db_path) {
  QV_TRY(DataFileLock lock, lock_data_file(db_path));
  const std::string file = lock.database_file();
  remove_left_parts(file);
  remove_left_exports(export_folder(file));
  return StartUp{std::make_shared<DataFileLock>(std::move(lock)), load_at_start_up(file)};
}

}  // namespace

ui::Task<Message> load_initial_task(std::string db_path) {
  return job_task([db_path = std::move(db_path)] { return start_up(db_path); },
                  [](Result<StartUp> done) {
                    if (!done) return Message::InitialDataLoaded{fail(done.error()), nullptr};
                    return Message::InitialDataLoaded{std::move(done->data), std::move(done->lock)};
                  });
}

ui::Task<Message> boot_task(const App& app) {
  return ui::Task<Message>::batch(
      {open_main_window(app.main_window), load_initial_task(app.db_path)});
}
