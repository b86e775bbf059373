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

// No table counter may stand so near the largest row id that new rows find none; read before
// the file is migrated. `chosen` is the file's name in the text.
Status check_sequences(db::Connection& file, const std::string& chosen);

// Every table the program makes must be in the migrated file as the migrations make it on an
// empty one: its columns, their types, defaults and keys, its kind, and no rule the program
// does not make (a CHECK, a foreign key, a unique key, an index that refuses rows). An older
// release's file may lack CHECKs and references; a column by a name of that release is taken.
Status check_table_definitions(db::Connection& file);

// Reads the migrated file as the screens will (users, open orders, tables, report, receipt
// history, every user's shifts) and gives the first read's error; then the file must hold
// an active administrator who can sign in and no menu item whose category is gone.
Status check_screens_read(const std::string& db_path);
