/*
 * Wraps the user store calls as jobs whose reply messages carry the session number they were
 * started in, so update_users can drop results from an earlier sign-in.
 */
#include "app/users/user_tasks.h"

#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "database/user_accounts.h"

ui::Task<Message> load_users_task(std::string db_path, uint64_t session) {
  return job_task([db_path = std::move(db_path)] { return load_users(db_path); },
                  [session](Result<std::vector<User>> result) {
                    return Message::UsersLoaded{std::move(result), session};
                  });
}

ui::Task<Message> save_user_task(std::string db_path, UserForm form, uint64_t session) {
  // The form is moved into the job, so the save reads its own copy of every field, the password
  // included.
  return job_task(
      [db_path = std::move(db_path), form = std::move(form)] {
        return save_user(db_path, form.editing_user_id, form.name, form.username, form.password,
                         form.role, form.status);
      },
      [session](Result<std::vector<User>> result) {
        return Message::UserSaved{std::move(result), session};
      });
}
