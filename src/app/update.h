#pragma once

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// The one place where the state changes; returns the work to run off the main thread.
ui::Task<Message> update(App& app, Message message);
