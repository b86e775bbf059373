#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/message_fwd.h"
#include "ui/task.h"

struct RecentSale;

// The report's tasks: each runs its store operation or export on the pool and ends in exactly
// one message. Those that bring one user's data carry the session they were started in.

// `load` numbers the load among the session's; a background load does not hold the register.
ui::Task<Message> load_report_task(std::string db_path, uint64_t session, uint64_t load = 0,
                                   bool background = false);
// The recent sales written to the export folder beside the database; each ends in
// Message::ExportDone with the written path or the error.
ui::Task<Message> export_csv_task(std::string db_path, std::vector<RecentSale> sales);
ui::Task<Message> export_pdf_task(std::string db_path, std::vector<RecentSale> sales);
