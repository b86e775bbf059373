#include "app/settings/settings_in_effect.h"

#include <optional>
#include <utility>

#include "util/money.h"

void apply_financial_settings(App& app, const FinancialSettings& settings) {
  app.financial_settings = settings;
  app.tax_rate_input = format_rate(settings.tax_rate_bps);
  app.service_charge_input = format_rate(settings.service_charge_bps);
  app.staff_discount_limit_input = format_rate(settings.staff_discount_limit_bps);
  app.settings_error.reset();
}

void apply_printer_settings(App& app, std::string host_input, uint16_t port) {
  app.printer_host_input = std::move(host_input);
  app.printer_port_input = std::to_string(port);
  app.printer_host = app.printer_host_input.empty()
                         ? std::nullopt
                         : std::optional<std::string>(app.printer_host_input);
  app.printer_port = port;
}
