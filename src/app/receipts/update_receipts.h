#pragma once

#include <cstdint>

#include "app/message_fwd.h"
#include "app/receipts/messages.h"
#include "app/state.h"
#include "ui/task.h"

// The receipt list, its previews and reprints.
ui::Task<Message> update_receipts(App& app, ReceiptsMessage message);

// The load that opening the receipts screen starts.
ui::Task<Message> start_receipts_load(App& app);

// Audits and prints a stored receipt again, unless a task runs or nobody is signed in.
ui::Task<Message> start_reprint(App& app, int64_t sale_id);
