#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "database/mod.h"
#include "util/result.h"

struct MigrationEntry {
  int64_t version;
  std::string_view name;
};

// The versions recorded at the end of every run, in order.
std::span<const MigrationEntry> migration_register();

// The highest version of the register: what this release writes and can read.
inline constexpr int64_t kSupportedSchemaVersion = 10;

// Replays the whole schema sequence; every step finds its work done or does it.
// The first failing step ends the run with its error text; earlier steps stay done.
Status run_migrations(db::Connection& conn);

// Table, column and definition are the program's own constants, written into the SQL.
Status add_column_if_missing(db::Connection& conn, std::string_view table, std::string_view column,
                             std::string_view definition);
