#pragma once

#include "app/message_fwd.h"
#include "app/state.h"
#include "ui/task.h"

// The end of a signed-in session, which a sign-out and a restore both come to.

// The keyboard to the sign-in card's username, as at start-up, when that card shows.
ui::Task<Message> start_card_focus(const App& app);

// Signs the current user out also while tasks run (a restore replaced the file they work on);
// their replies of that user's data are dropped when they come.
void end_session(App& app);
