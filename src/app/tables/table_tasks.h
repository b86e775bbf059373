#pragma once

#include <string>

#include "app/message_fwd.h"
#include "database/dining_tables.h"
#include "ui/task.h"

// The dining tables' tasks.

ui::Task<Message> load_tables_task(std::string db_path);

// A table added or edited; ends in Message::TableSaved with the fresh list.
ui::Task<Message> save_table_task(std::string db_path, TableInput input);
