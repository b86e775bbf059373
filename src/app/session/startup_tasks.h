#pragma once

#include <string>

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// Takes the data file's lock, then runs the start-up load on the pool; ends in
// Message::InitialDataLoaded, which hands the lock to the state.
ui::Task<Message> load_initial_task(std::string db_path);

// Opens the main window and starts the first load.
ui::Task<Message> boot_task(const App& app);
