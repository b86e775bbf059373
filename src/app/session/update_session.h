#pragma once

#include "app/message_fwd.h"
#include "app/session/messages.h"
#include "app/state.h"
#include "ui/task.h"

// The start-up data, the language choice and navigation between screens.
ui::Task<Message> update_session(App& app, SessionMessage message);

// Shows `screen` with the menu's search and category filter cleared, as navigation does.
void enter_screen(App& app, Screen screen);
