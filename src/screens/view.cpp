/*
 * Picks each window's widget tree: the kitchen and customer display windows are matched by id
 * first, so they show their screens whatever the sign-in state; any other window gets the shell or
 * start card.
 */
#include "screens/view.h"

#include "screens/customer_display.h"
#include "screens/kitchen_display.h"
#include "screens/shell.h"
#include "screens/start_card.h"

ui::Element<Message> view(const App& app, ui::WindowId window) {
  if (app.kitchen_display_window == window) return kitchen_display_view(app);
  if (app.customer_display_window == window) return customer_display_view(app);
  // Any auth mode other than SignedIn falls through to the start card.
  if (app.auth_mode == AuthMode::SignedIn) return signed_in_shell(app);
  return start_card(app);
}
