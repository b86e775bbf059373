/*
 * Handles every users-area message: list results, form field edits, opening, cancelling and
 * submitting the account form, and save results. update_users visits the area variant and sends
 * each kind to an overload of on. Results tagged with another sign-in's session are dropped
 * through stale. The form lives in App's user_form, and user_form_open marks whether it is shown.
 */
#include "app/users/update_users.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/edit_field.h"
#include "app/message.h"
#include "app/users/user_tasks.h"

namespace {

using Task = ui::Task<Message>;

// A list result: the form shows the error, and the list stays as it was.
void take_list(App& app, Result<std::vector<User>> result) {
  if (result)
    app.users = std::move(*result);
  else
    app.user_form.error = std::move(result.error());
}

void close_user_form(App& app) {
  // A fresh UserForm also drops the editing id and any error along with the fields.
  app.user_form = UserForm{};
  app.user_form_open = false;
}

Task on(App& app, Message::UsersLoaded m) {
  if (stale(app, m)) return Task::none();  // another user's screen
  take_list(app, std::move(m.result));
  return Task::none();
}

using UserFormInputs = Inputs<Input<Message::UserFormNameChanged, &UserForm::name>,
                              Input<Message::UserFormUsernameChanged, &UserForm::username>,
                              Input<Message::UserFormPasswordChanged, &UserForm::password>,
                              Input<Message::UserFormRoleSelected, &UserForm::role>,
                              Input<Message::UserFormStatusSelected, &UserForm::status>>;
Task on(App& app, input_of<UserFormInputs> auto m) {
  return edit_input<UserFormInputs>(app.user_form, std::move(m));
}

Task on(App& app, Message::NewUserPressed) {
  app.user_form = UserForm{};
  app.user_form_open = true;
  return Task::none();
}

Task on(App& app, Message::EditUserPressed m) {
  // An admin cannot open the account that is currently signed in. The password is left empty
  // instead of being copied from the stored user.
  if (!signed_in_admin(app) || app.current_user->id == m.user.id) return Task::none();
  app.user_form = UserForm{.editing_user_id = m.user.id,
                           .name = std::move(m.user.name),
                           .username = std::move(m.user.username),
                           .password = {},
                           .error = std::nullopt,
                           .role = m.user.role,
                           .status = m.user.status};
  app.user_form_open = true;
  return Task::none();
}

Task on(App& app, Message::UserFormCancelled) {
  // Cancel is ignored while busy, so the form stays open until the pending result arrives.
  if (!app.busy) close_user_form(app);
  return Task::none();
}

Task on(App& app, Message::UserFormSubmitted) {
  if (app.busy || !signed_in_admin(app)) return Task::none();
  if (app.user_form.editing_user_id == app.current_user->id) {
    app.user_form.error = "You cannot edit the account currently signed in";
    return Task::none();
  }
  // The current session goes with the job, so its reply can be dropped if another user has signed
  // in meanwhile.
  return save_user_task(app.db_path, app.user_form, app.session);
}

Task on(App& app, Message::UserSaved m) {
  if (stale(app, m)) return Task::none();
  // Success is read before the result is moved into take_list. Only a saved account closes the
  // form; a failure leaves it open and shows the error.
  const bool saved = m.result.has_value();
  take_list(app, std::move(m.result));
  if (saved) close_user_form(app);
  return Task::none();
}

}  // namespace

ui::Task<Message> update_users(App& app, UsersMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}
