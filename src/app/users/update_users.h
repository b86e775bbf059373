#pragma once

#include "app/message_fwd.h"
#include "app/state.h"
#include "app/users/messages.h"
#include "ui/task.h"

// The users screen: the list and the account form.
ui::Task<Message> update_users(App& app, UsersMessage message);
