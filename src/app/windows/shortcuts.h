#pragma once

#include "app/message.h"
#include "app/state.h"
#include "ui/task.h"

// The main window's keyboard shortcuts, for key presses that no widget handled.
ui::Task<Message> apply_shortcut(App& app, const Message::KeyPressed& key);
