/*
 * Runs the first-run setup and the sign-in as background jobs: each moves the texts it is given
 * into its job, the job calls `setup_restaurant` or `sign_in` from the database layer, and the
 * job's `FormResult<User>` comes back to the update as a `SetupDone` or `SignInDone` message.
 */
#include "app/auth/auth_tasks.h"

#include <utility>

#include "app/job_task.h"
#include "app/message.h"
#include "database/setup_and_sign_in.h"

ui::Task<Message> setup_restaurant_task(std::string db_path, std::string restaurant_name,
                                        std::string restaurant_phone, std::string admin_name,
                                        std::string username, std::string password) {
  // The strings are moved into the job's captures, so the job owns its copies after this function
  // returns, whatever later becomes of the inputs they came from.
  return job_task(
      [db_path = std::move(db_path), name = std::move(restaurant_name),
       phone = std::move(restaurant_phone), admin = std::move(admin_name),
       username = std::move(username), password = std::move(password)] {
        return setup_restaurant(db_path, name, phone, admin, username, password);
      },
      [](FormResult<User> result) { return Message::SetupDone{std::move(result)}; });
}

ui::Task<Message> sign_in_task(std::string db_path, std::string username, std::string password) {
  return job_task([db_path = std::move(db_path), username = std::move(username),
                   password = std::move(password)] { return sign_in(db_path, username, password); },
                  [](FormResult<User> result) { return Message::SignInDone{std::move(result)}; });
}
