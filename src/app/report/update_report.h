#pragma once

#include <cstdint>

#include "app/message.h"
#include "app/report/messages.h"
#include "app/state.h"
#include "ui/task.h"

// Report, exports, receipts and shifts.
ui::Task<Message> update_reports(App& app, ReportsMessage message);

// The loads that opening a back-office screen starts.
ui::Task<Message> start_report_load(App& app);
// The report loaded again for a signed-in administrator, also while tasks run; the register
// stays busy until it comes.
ui::Task<Message> reload_report(App& app);
// The same without holding the register: the cashier goes on while the figures are read. The
// exports wait for it, so that they never write the figures from before.
ui::Task<Message> reload_report_in_background(App& app);
ui::Task<Message> start_receipts_load(App& app);
ui::Task<Message> start_shifts_load(App& app);

// Audits and prints a stored receipt again, unless a task runs or nobody is signed in.
ui::Task<Message> start_reprint(App& app, int64_t sale_id);
