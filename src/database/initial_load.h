#pragma once

#include <string>

#include "database/access/connection.h"
#include "models/records.h"
#include "util/result.h"

// Brings the file up to date, then reads everything needed before anyone signs in. A file
// recording a schema newer than this release's is refused and left untouched.
Result<InitialData> load_initial(const std::string& db_path);

// The tax, service charge and discount limit in force; the row must exist.
Result<FinancialSettings> fetch_financial_settings(db::Connection& conn);
