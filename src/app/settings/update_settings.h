#pragma once

#include <cstdint>
#include <string>

#include "app/message_fwd.h"
#include "app/settings/messages.h"
#include "app/state.h"
#include "ui/task.h"

// Settings, backup and restore.
ui::Task<Message> update_settings(App& app, SettingsMessage message);
