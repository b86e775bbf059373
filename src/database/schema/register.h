#pragma once

// The migration versions this release records, and the one check against a file's own.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/access/connection.h"
#include "util/result.h"

struct MigrationEntry {
  int64_t version;
  std::string_view name;
};

// The versions recorded at the end of every run, in order.
std::span<const MigrationEntry> migration_register();

// The highest version of the register: what this release writes and can read.
inline constexpr int64_t kSupportedSchemaVersion = 10;

// The highest version the file records; 0 for a file with no register yet. Reads only.
Result<int64_t> fetch_recorded_schema_version(db::Connection& conn);
// The same where the register is known to exist.
Result<int64_t> fetch_highest_registered_version(db::Connection& conn);

// "Database schema v{} is newer than this app supports (v{})" above the supported version.
Status check_schema_supported(int64_t recorded_version);
