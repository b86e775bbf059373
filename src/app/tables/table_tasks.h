#pragma once

#include <string>

#include "app/message.h"
#include "ui/task.h"

// The dining tables' tasks.

ui::Task<Message> load_tables_task(std::string db_path);
