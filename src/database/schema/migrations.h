#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "database/access/connection.h"
#include "util/result.h"

// Replays the whole schema sequence; every step finds its work done or does it.
// The first failing step ends the run with its error text; earlier steps stay done.
Status run_migrations(db::Connection& conn);

// Table, column and definition are the program's own constants, written into the SQL.
Status add_column_if_missing(db::Connection& conn, std::string_view table, std::string_view column,
                             std::string_view definition);

// The columns an older release named otherwise, as table and old name: the sequence renames
// them, and leaves them beside the new name when a file holds both.
std::vector<std::pair<std::string_view, std::string_view>> legacy_column_names();
