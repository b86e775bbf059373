#pragma once

#include "app/auth/messages.h"
#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// First-run setup, sign-in and sign-out.
ui::Task<Message> update_auth(App& app, AuthMessage message);

// The keyboard to the sign-in card's username, as at start-up, when that card shows.
ui::Task<Message> start_card_focus(const App& app);

// Signs the current user out; does nothing while a task runs.
void sign_out(App& app);

// Signs the current user out also while tasks run (a restore replaced the file they work on);
// their replies of that user's data are dropped when they come.
void end_session(App& app);
