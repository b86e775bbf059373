#include "app/users/user_tasks.h"

#include <utility>
#include <vector>

#include "database/user_accounts.h"

ui::Task<Message> load_users_task(std::string db_path) {
  return ui::Task<Message>::perform(
      [db_path = std::move(db_path)] { return load_users(db_path); },
      [](Result<std::vector<User>> result) { return Message::UsersLoaded{std::move(result)}; });
}

ui::Task<Message> save_user_task(std::string db_path, UserForm form) {
  return ui::Task<Message>::perform(
      [db_path = std::move(db_path), form = std::move(form)] {
        return save_user(db_path, form.editing_user_id, form.name, form.username, form.password,
                         form.role, form.status);
      },
      [](Result<std::vector<User>> result) { return Message::UserSaved{std::move(result)}; });
}
