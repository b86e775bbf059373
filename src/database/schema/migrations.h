#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "database/access/connection.h"
#include "util/result.h"

// Replays the whole schema sequence; every step finds its work done or does it.
// The first failing step ends the run with its error text; earlier steps stay done.
Status run_migrations(db::Connection& conn);

// The columns an older release named otherwise, as table and old name: the sequence renames
// them, and leaves them beside the new name when a file holds both.
std::vector<std::pair<std::string_view, std::string_view>> legacy_column_names();
