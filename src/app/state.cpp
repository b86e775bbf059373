#include "app/state.h"

#include <string>
#include <utility>

#include "util/money.h"

App initial_app(StartupSettings startup) {
  App app;
  app.db_path = std::move(startup.db_path);
  app.main_window = startup.main_window;
  app.staff_discount_limit_input = format_rate(app.financial_settings.staff_discount_limit_bps);
  app.printer_host_input = startup.printer_host.value_or("");
  app.printer_host = std::move(startup.printer_host);
  app.printer_port = startup.printer_port;
  app.printer_port_input = std::to_string(startup.printer_port);
  return app;
}
