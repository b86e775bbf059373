#pragma once

#include <string>

#include "database/access/connection.h"
#include "util/result.h"

struct FinancialSettings;
struct InitialData;

// Brings the file up to date, then reads everything needed before anyone signs in. A file
// recording a schema newer than this release's is refused and left untouched.
Result<InitialData> load_initial(const std::string& db_path);

// The load at start-up: a database path that is there must be a regular file (never a folder,
// a pipe or a device), and every failure names the path, which the loading card shows.
Result<InitialData> load_at_start_up(const std::string& db_path);

// The tax, service charge and discount limit in force; the row must exist.
Result<FinancialSettings> fetch_financial_settings(db::Connection& conn);
