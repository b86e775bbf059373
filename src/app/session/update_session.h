#pragma once

#include "app/message_fwd.h"
#include "app/session/messages.h"
#include "app/state.h"
#include "ui/task.h"

// The start-up data, the language choice and navigation between screens.
ui::Task<Message> update_session(App& app, SessionMessage message);
