#pragma once

#include <string>

#include "database/access/connection.h"
#include "util/result.h"

// What a file must hold, beyond a readable schema, before a restore puts it in place of the
// live database: nothing of its own that runs with the program's writes, and nothing that
// a screen would then fail on for good.

// Every trigger and view must be one the program's migrations create, with the same
// definition; so must an index that has the name of one of theirs. Read before the file is
// migrated, so that none of its own triggers has run.
Status check_schema_objects(db::Connection& file);

// Reads the migrated file as the screens will (users, open orders, tables, report, receipt
// history, every user's shifts) and gives the first read's error; then the file must hold
// an active administrator and no menu item whose category is gone.
Status check_screens_read(const std::string& db_path);
