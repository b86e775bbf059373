/*
 * Loads everything the program needs before anyone signs in from one database file, and checks the
 * path first at start-up. load_initial opens a read-write connection and reads the recorded schema
 * version. It refuses a version this release does not support, runs the migrations, and then fills
 * one InitialData from a series of single-row and list queries. The row readers take columns by
 * name, so a NULL or a value of the wrong type fails with that column named. load_at_start_up
 * checks the path with stat before any connection could create or open it, and puts the path in
 * front of any load error.
 */
#include "database/initial_load.h"

#include <sys/stat.h>

#include <cerrno>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/dining_tables.h"
#include "database/menu_catalogue.h"
#include "database/schema/migrations.h"
#include "database/schema/register.h"
#include "files/private_files.h"
#include "models/initial_data.h"
#include "models/settings.h"

namespace {

using db::Row;

// Both restaurant queries go through query_optional, so a missing row with id 1 is no value rather
// than an error.
constexpr std::string_view kRestaurantName = "SELECT name FROM restaurant WHERE id = 1";
constexpr std::string_view kRestaurantPhone = "SELECT phone FROM restaurant WHERE id = 1";
// EXISTS yields 0 or 1, which Row reads as a bool.
constexpr std::string_view kUsersExist = "SELECT EXISTS(SELECT 1 FROM users)";
constexpr std::string_view kFinancialSettings =
    "SELECT tax_rate_bps, tax_inclusive, service_charge_bps, staff_discount_limit_bps FROM "
    "financial_settings WHERE id=1";
constexpr std::string_view kPrinterSettings =
    "SELECT printer_host, printer_port FROM pos_settings WHERE id=1";

// Any column that is NULL or not an integer fails the whole read, and the error names that column.
Result<FinancialSettings> read_financial_settings(const Row& r) {
  FinancialSettings f;
  QV_TRY(f.tax_rate_bps, r.get<int64_t>("tax_rate_bps"));
  QV_TRY(f.tax_inclusive, r.get<bool>("tax_inclusive"));
  QV_TRY(f.service_charge_bps, r.get<int64_t>("service_charge_bps"));
  QV_TRY(f.staff_discount_limit_bps, r.get<int64_t>("staff_discount_limit_bps"));
  return f;
}

Result<PrinterSettings> read_printer_settings(const Row& r) {
  PrinterSettings p;
  // A NULL host reads as no value. The port must fit uint16_t: a stored 70000 fails with an
  // out-of-range error naming printer_port.
  QV_TRY(p.printer_host, r.get<std::optional<std::string>>("printer_host"));
  QV_TRY(p.printer_port, r.get<uint16_t>("printer_port"));
  return p;
}

// Reads by position rather than by name, so the same reader serves both the name query and the
// phone query.
Result<std::string> read_first_text(const Row& r) {
  return r.get<std::string>(0);
}

// What SQLite would open as a database and then fail on, or wait on: a folder, a FIFO, a device.
Status check_database_path(const std::string& db_path) {
  struct stat st {};
  if (::stat(db_path.c_str(), &st) != 0) {
    // A path that does not exist is accepted here. Any other stat failure, such as a denied
    // permission, reports the path with the system text for errno.
    if (errno == ENOENT) return {};  // made by the first connection
    return fail(fmt::format("{}: {}", db_path, system_error_text(errno)));
  }
  if (S_ISDIR(st.st_mode)) return fail(fmt::format("{} is a folder, not a database file", db_path));
  // This case covers FIFOs, sockets and devices, which would otherwise reach SQLite.
  if (!S_ISREG(st.st_mode)) return fail(fmt::format("{} is not a regular file", db_path));
  return {};
}

}  // namespace

Result<FinancialSettings> fetch_financial_settings(db::Connection& conn) {
  return db::query_one(conn, kFinancialSettings, {}, read_financial_settings);
}

Result<InitialData> load_initial(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  // A newer release's file is left exactly as found: its data may not survive our steps.
  QV_TRY(int64_t recorded_version, fetch_recorded_schema_version(conn));
  // This check comes before run_migrations, so a file with an unsupported version is never
  // written.
  QV_CHECK(check_schema_supported(recorded_version));
  QV_CHECK(run_migrations(conn));
  InitialData d;
  QV_TRY(d.menu_items, fetch_menu_items(conn));
  QV_TRY(d.categories, fetch_categories(conn));
  QV_TRY(d.tables, fetch_tables(conn));
  QV_TRY(d.restaurant_name, db::query_optional(conn, kRestaurantName, {}, read_first_text));
  QV_TRY(auto phone, db::query_optional(conn, kRestaurantPhone, {}, read_first_text));
  // A missing restaurant row leaves the phone as empty text, while the name stays optional.
  d.restaurant_phone = phone.value_or("");
  QV_TRY(d.users_exist, db::query_value<bool>(conn, kUsersExist));
  QV_TRY(d.financial, fetch_financial_settings(conn));
  QV_TRY(d.printer, db::query_one(conn, kPrinterSettings, {}, read_printer_settings));
  // The version is read after the migrations, so it reports the version they left behind.
  QV_TRY(d.schema_version, fetch_recorded_schema_version(conn));
  return d;
}

Result<InitialData> load_at_start_up(const std::string& db_path) {
  QV_CHECK(check_database_path(db_path));
  auto loaded = load_initial(db_path);
  // An example message is "/data/pos.db: error returned from database: (code: 14) unable to open
  // database file".
  if (!loaded) return fail(fmt::format("{}: {}", db_path, loaded.error()));
  return loaded;
}
