#pragma once

#include <string>

#include "app/message.h"
#include "app/state.h"
#include "ui/task.h"

// Runs the start-up load on the pool; ends in Message::InitialDataLoaded.
ui::Task<Message> load_initial_task(std::string db_path);

// Opens the main window and starts the first load.
ui::Task<Message> boot_task(const App& app);
