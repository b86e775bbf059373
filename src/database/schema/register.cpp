/*
 * Keeps the ordered list of schema versions this release records, and reads a database's own
 * recorded version so it can be checked against the highest of them. A file with no
 * schema_migrations table reads as version 0 instead of failing the query. Any recorded version up
 * to the last entry passes the check, and a newer one is refused with a message.
 */
#include "database/schema/register.h"

#include <array>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/schema/table_definitions.h"

namespace {

constexpr std::array kRegister = {
    MigrationEntry{1, "baseline_menu_sales_users"},
    MigrationEntry{2, "orders_and_tables"},
    MigrationEntry{3, "voids_refunds_audit"},
    MigrationEntry{4, "financial_adjustments"},
    MigrationEntry{5, "kitchen_and_modifiers"},
    MigrationEntry{6, "settings_and_receipts"},
    MigrationEntry{7, "shift_reconciliation"},
    MigrationEntry{8, "backup_restore"},
    MigrationEntry{9, "payment_tender"},
    MigrationEntry{10, "restaurant_phone"},
};
// Adding an entry without raising kSupportedSchemaVersion, or the reverse, stops the build here.
static_assert(kRegister.back().version == kSupportedSchemaVersion);

// MAX over an empty table gives NULL, which COALESCE turns into 0, so an empty register reads like
// a missing one.
constexpr std::string_view kHighestVersionSql =
    "SELECT COALESCE(MAX(version),0) FROM schema_migrations";

}  // namespace

std::span<const MigrationEntry> migration_register() {
  return kRegister;
}

Result<int64_t> fetch_recorded_schema_version(db::Connection& conn) {
  QV_TRY(bool has_register, table_exists(conn, "schema_migrations"));
  if (!has_register) return int64_t{0};
  return fetch_highest_registered_version(conn);
}

Result<int64_t> fetch_highest_registered_version(db::Connection& conn) {
  return db::query_value<int64_t>(conn, kHighestVersionSql);
}

Status check_schema_supported(int64_t recorded_version) {
  if (recorded_version <= kSupportedSchemaVersion) return {};
  return fail(fmt::format("Database schema v{} is newer than this app supports (v{})",
                          recorded_version, kSupportedSchemaVersion));
}
