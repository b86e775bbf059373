#pragma once

#include "app/state.h"

// Signed in, with no task running: every handler acts at once.
inline App idle_signed_in(UserRole role) {
  App app;
  app.tasks_in_flight = 0;
  app.busy = false;
  app.db_path = "/nonexistent/quorvanta.db";
  app.auth_mode = AuthMode::SignedIn;
  app.current_user = User{.id = 1, .name = "Noy", .username = "noy", .role = role};
  return app;
}
