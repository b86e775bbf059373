#pragma once

#include <cstdint>

#include "app/message_fwd.h"
#include "app/report/messages.h"
#include "app/state.h"
#include "ui/task.h"

// The report and its exports.
ui::Task<Message> update_report(App& app, ReportMessage message);

// The load that opening the report screen starts.
ui::Task<Message> start_report_load(App& app);
// The report loaded again for a signed-in administrator, also while tasks run; the register
// stays busy until it comes.
ui::Task<Message> reload_report(App& app);
// The same without holding the register: the cashier goes on while the figures are read. The
// exports wait for it, so that they never write the figures from before.
ui::Task<Message> reload_report_in_background(App& app);
