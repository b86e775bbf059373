#pragma once

#include <string>

#include "models/records.h"
#include "util/result.h"

// Brings the file up to date, then reads everything needed before anyone signs in. A file
// recording a schema newer than this release's is refused and left untouched.
Result<InitialData> load_initial(const std::string& db_path);
