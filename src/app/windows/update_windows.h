#pragma once

#include "app/message_fwd.h"
#include "app/state.h"
#include "app/windows/messages.h"
#include "ui/task.h"

// The display windows, window closes and key presses.
ui::Task<Message> update_windows(App& app, WindowsMessage message);
