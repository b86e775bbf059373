#pragma once

#include <string>

#include "app/message_fwd.h"
#include "ui/task.h"

// The first-run setup and sign-in tasks; each owns copies of the texts as typed.

ui::Task<Message> setup_restaurant_task(std::string db_path, std::string restaurant_name,
                                        std::string restaurant_phone, std::string admin_name,
                                        std::string username, std::string password);

ui::Task<Message> sign_in_task(std::string db_path, std::string username, std::string password);
