#pragma once

#include "app/auth/messages.h"
#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// First-run setup, sign-in and sign-out.
ui::Task<Message> update_auth(App& app, AuthMessage message);

// Signs the current user out; does nothing while a task runs.
void sign_out(App& app);
