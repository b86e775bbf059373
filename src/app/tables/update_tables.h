#pragma once

#include "app/message.h"
#include "app/state.h"
#include "app/tables/messages.h"
#include "ui/task.h"

// The tables screen and every table-list result.
ui::Task<Message> update_tables(App& app, TablesMessage message);

// Reloads the table list so that occupancy is current; starts even while busy.
ui::Task<Message> start_tables_reload(App& app);
