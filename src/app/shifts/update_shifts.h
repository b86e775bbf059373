#pragma once

#include "app/message_fwd.h"
#include "app/shifts/messages.h"
#include "app/state.h"
#include "ui/task.h"

// Cash-drawer shifts: opening and closing the signed-in cashier's.
ui::Task<Message> update_shifts(App& app, ShiftsMessage message);

// The load that opening the shifts screen starts.
ui::Task<Message> start_shifts_load(App& app);
