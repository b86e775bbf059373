#include "app/settings/update_settings.h"

#include <utility>
#include <variant>

#include "util/money.h"

namespace {

using Task = ui::Task<Message>;

// Not built yet: the settings screen brings a handler for each kind of this area; until then
// every kind changes nothing, and this catch-all goes when they come.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_settings(App& app, SettingsMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

void apply_financial_settings(App& app, const FinancialSettings& settings) {
  app.financial_settings = settings;
  app.tax_rate_input = format_rate(settings.tax_rate_bps);
  app.service_charge_input = format_rate(settings.service_charge_bps);
  app.staff_discount_limit_input = format_rate(settings.staff_discount_limit_bps);
  app.settings_error.reset();
}
