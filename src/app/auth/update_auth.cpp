/*
 * Handles the auth messages: `update_auth` visits the variant and calls the `on` overload for its
 * kind. Field edits go through `edit_input` and clear `auth_error`; either Submitted kind starts
 * its job unless `app.busy`, and the job's Done message leads to `signed_in`, which starts the
 * session or shows the error. Sign-out is refused while the cart has lines.
 */
#include "app/auth/update_auth.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/auth/auth_tasks.h"
#include "app/auth/session_end.h"
#include "app/edit_field.h"
#include "app/message.h"
#include "app/orders/order_tasks.h"
#include "app/session/navigation.h"
#include "app/windows/windows.h"

namespace {

using Task = ui::Task<Message>;

using AuthInputs =
    Inputs<Input<Message::SetupRestaurantNameChanged, &App::restaurant_name>,
           Input<Message::SetupRestaurantPhoneChanged, &App::restaurant_phone>,
           Input<Message::SetupAdminNameChanged, &App::admin_name_input>,
           Input<Message::AuthUsernameChanged, &App::username_input>,
           Input<Message::AuthPasswordChanged, &App::password_input>,
           Input<Message::SetupConfirmPasswordChanged, &App::confirm_password_input>>;
// One template covers all six Changed kinds listed in `AuthInputs`; the error line it clears is
// `App::auth_error`, since these inputs have no form record of their own.
Task on(App& app, input_of<AuthInputs> auto m) {
  return edit_input<AuthInputs>(app, std::move(m), &App::auth_error);
}

Task on(App& app, Message::SetupSubmitted) {
  if (app.busy) return Task::none();
  // The mismatch is caught here, without starting a job; the two texts are compared exactly as
  // typed.
  if (app.password_input != app.confirm_password_input) {
    app.auth_error = FormFailure(FormError::PasswordsDoNotMatch);
    return Task::none();
  }
  app.auth_error.reset();
  return setup_restaurant_task(app.db_path, app.restaurant_name, app.restaurant_phone,
                               app.admin_name_input, app.username_input, app.password_input);
}

Task on(App& app, Message::SignInSubmitted) {
  if (app.busy) return Task::none();
  app.auth_error.reset();
  return sign_in_task(app.db_path, app.username_input, app.password_input);
}

// The end of a setup or a sign-in: the register opens and the customer display with it.
Task signed_in(App& app, FormResult<User> result) {
  // On failure the error is shown and the inputs stay as typed, so the user can correct them and
  // submit again.
  if (!result) {
    app.auth_error = std::move(result.error());
    return Task::none();
  }
  app.current_user = std::move(*result);
  ++app.session;
  app.auth_mode = AuthMode::SignedIn;
  // Only the passwords are cleared: the username stays in its input.
  app.password_input.clear();
  app.confirm_password_input.clear();
  app.auth_error.reset();
  app.screen = Screen::Pos;
  app.status = "Ready — select a menu item";

  // The loading flag is raised before the load starts; the customer display window is opened only
  // when none is open yet, so a second sign-in reuses the window already stored in
  // `customer_display_window`.
  app.open_orders_loading = true;
  std::vector<Task> tasks{load_open_orders_task(app.db_path)};
  if (!app.customer_display_window) {
    auto [id, open] = open_display_window(kCustomerDisplayWidth, kCustomerDisplayHeight);
    app.customer_display_window = id;
    tasks.push_back(std::move(open));
  }
  return Task::batch(std::move(tasks));
}

Task on(App& app, Message::SetupDone m) {
  return signed_in(app, std::move(m.result));
}
Task on(App& app, Message::SignInDone m) {
  return signed_in(app, std::move(m.result));
}

Task on(App& app, Message::SignOutPressed) {
  // With lines in the cart the sign-out stops here, and the register is shown so that the status
  // line is seen.
  if (!app.cart.empty()) {
    // Only the register shows the status line, and the order that stops the cashier.
    if (app.screen != Screen::Pos) enter_screen(app, Screen::Pos);
    app.status = "Hold, pay, or void the current order before signing out";
    return Task::none();
  }
  // `sign_out` does nothing while busy; `auth_mode` then stays `SignedIn`, so `start_card_focus`
  // returns no focus task.
  sign_out(app);
  return start_card_focus(app);
}

}  // namespace

// `std::visit` chooses the `on` overload by the kind's type, the `input_of` template matching each
// of the six Changed kinds.
ui::Task<Message> update_auth(App& app, AuthMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}

void sign_out(App& app) {
  if (!app.busy) end_session(app);
}
