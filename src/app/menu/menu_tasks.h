#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/message_fwd.h"
#include "ui/task.h"

struct MenuItem;

// The menu screen's tasks.

// The name as typed; the store trims and checks it.
ui::Task<Message> create_category_task(std::string db_path, std::string name);

// A checked item: no id inserts it. The whole menu comes back.
ui::Task<Message> save_menu_item_task(std::string db_path, std::optional<int64_t> id,
                                      MenuItem item);
