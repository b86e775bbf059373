/*
 * Validates and stores the two saves of the settings screen into the restaurant, pos_settings and
 * financial_settings tables, always writing the row whose id is 1. The general save checks the
 * name, phone and port before it opens a connection. It then writes the restaurant row and the
 * printer row inside one immediate transaction, so both land together or neither does. The
 * financial save checks that every rate is in range, writes its single row and hands the settings
 * back exactly as given.
 */
#include "database/settings.h"

#include <optional>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/restaurant_rules.h"
#include "models/settings.h"
#include "util/money.h"
#include "util/text.h"

namespace {

constexpr std::string_view kUpdateRestaurantSql =
    "UPDATE restaurant SET name=?, phone=? WHERE id=1";
constexpr std::string_view kUpdatePrinterSql =
    "UPDATE pos_settings SET printer_host=?, printer_port=? WHERE id=1";
constexpr std::string_view kUpdateFinancialSql =
    "UPDATE financial_settings SET tax_rate_bps=?, tax_inclusive=?, service_charge_bps=?, "
    "staff_discount_limit_bps=? WHERE id=1";

Status check_general_fields(std::string_view name, std::string_view phone, uint16_t port) {
  QV_CHECK(text_only(check_restaurant_name(name)));
  QV_CHECK(text_only(check_restaurant_phone(phone)));
  // A uint16_t cannot hold a value above 65535, so 0 is the only value to refuse here.
  if (port == 0) return fail("Printer port must be between 1 and 65535");
  return {};
}

// Every check runs before the file is opened, so a refused form never starts a transaction.
Status store_general(const std::string& db_path, std::string_view name, std::string_view phone,
                     std::string_view host, uint16_t port) {
  QV_CHECK(check_general_fields(name, phone, port));
  // A host made only of white space trims to empty and is stored as NULL below, not as an empty
  // string.
  const std::string trimmed_host = trim_white_space(host);
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  QV_CHECK(
      db::execute(conn, kUpdateRestaurantSql, {trim_white_space(name), trim_white_space(phone)}));
  QV_CHECK(db::execute(
      conn, kUpdatePrinterSql,
      {trimmed_host.empty() ? std::optional<std::string>() : std::optional(trimmed_host),
       int64_t{port}}));
  return tx.commit();
}

}  // namespace

GeneralSettingsOutcome save_general_settings(const std::string& db_path,
                                             std::string_view restaurant_name,
                                             std::string_view restaurant_phone,
                                             std::string_view printer_host, uint16_t printer_port) {
  // The host and port are echoed as passed, untrimmed, whether the store succeeded or failed; only
  // result tells which.
  return {.printer_host = std::string(printer_host),
          .result =
              store_general(db_path, restaurant_name, restaurant_phone, printer_host, printer_port),
          .printer_port = printer_port};
}

Result<FinancialSettings> save_financial_settings(const std::string& db_path,
                                                  const FinancialSettings& settings) {
  // All three rates are checked before connecting. Any one out of range refuses the whole save, so
  // no partial row is written.
  if (!rate_in_range(settings.tax_rate_bps) || !rate_in_range(settings.service_charge_bps) ||
      !rate_in_range(settings.staff_discount_limit_bps))
    return fail("Rates must be between 0% and 100%");
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(db::execute(conn, kUpdateFinancialSql,
                       {settings.tax_rate_bps, settings.tax_inclusive, settings.service_charge_bps,
                        settings.staff_discount_limit_bps}));
  // The settings come back as passed, not read back from the file.
  return settings;
}
