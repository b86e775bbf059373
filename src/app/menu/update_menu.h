#pragma once

#include "app/menu/messages.h"
#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// The menu screen and the menu filters.
ui::Task<Message> update_menu(App& app, MenuMessage message);
