#pragma once

#include <optional>

#include "app/startup.h"
#include "app/state.h"

// An administrator signed in on `screen`, idle, with no database behind: for pictures whose
// state the test sets itself.
inline App signed_in_admin(Screen screen, Language language) {
  App app = initial_app({.db_path = "/nonexistent/unused.db",
                         .main_window = ui::WindowId::unique(),
                         .printer_host = std::nullopt,
                         .printer_port = kDefaultPrinterPort});
  app.busy = false;
  app.language = language;
  app.auth_mode = AuthMode::SignedIn;
  app.current_user = User{.id = 1,
                          .name = "Ann Vongsa",
                          .username = "ann",
                          .role = UserRole::Admin,
                          .status = UserStatus::Active};
  app.screen = screen;
  return app;
}
