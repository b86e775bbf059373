#pragma once

#include <cstdint>
#include <string>

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// The users screen's tasks; their replies carry the session they were started in.

ui::Task<Message> load_users_task(std::string db_path, uint64_t session);

// Saves the form as typed: no editing id creates the account.
ui::Task<Message> save_user_task(std::string db_path, UserForm form, uint64_t session);
