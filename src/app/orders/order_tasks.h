#pragma once

#include <string>

#include "app/message.h"
#include "ui/task.h"

// The open orders' tasks.

ui::Task<Message> load_open_orders_task(std::string db_path);
