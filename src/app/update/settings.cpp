/*
 * Routes settings-area messages to a catch-all that does nothing, and provides
 * apply_financial_settings for taking in new financial settings.
 */
#include "app/update/settings.h"

#include <utility>

#include "app/update/route.h"
#include "util/money.h"

namespace {

using Task = ui::Task<Message>;

// Not handled yet: settings, backup and restore come with their own screen.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_settings(App& app, Message message) {
  return visit_area<Area::Settings>(std::move(message),
                                    [&](auto kind) { return on(app, std::move(kind)); });
}

void apply_financial_settings(App& app, const FinancialSettings& settings) {
  app.financial_settings = settings;
  // Each basis-point rate is shown again through format_rate, so the inputs match the stored
  // settings; any earlier settings error is cleared as well.
  app.tax_rate_input = format_rate(settings.tax_rate_bps);
  app.service_charge_input = format_rate(settings.service_charge_bps);
  app.staff_discount_limit_input = format_rate(settings.staff_discount_limit_bps);
  app.settings_error.reset();
}
