#include "database/user_accounts.h"

#include "database/access/statement.h"
#include "database/account_rules.h"
#include "models/user.h"
#include "security/password_hash.h"
#include "util/text.h"

namespace {

constexpr std::string_view kListUsersSql =
    "SELECT id, name, username, role, status FROM users ORDER BY name";
constexpr std::string_view kInsertUserSql =
    "INSERT INTO users (name, username, password_hash, role, status) VALUES (?, ?, ?, ?, ?)";
constexpr std::string_view kUpdateUserWithPasswordSql =
    "UPDATE users SET name = ?, username = ?, password_hash = ?, role = ?, status = ? WHERE id = ?";
constexpr std::string_view kUpdateUserSql =
    "UPDATE users SET name = ?, username = ?, role = ?, status = ? WHERE id = ?";

Status create_user(const std::string& db_path, const std::string& name, const std::string& username,
                   std::string_view password, UserRole role, UserStatus status) {
  QV_CHECK(text_only(check_password_length(password)));
  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(std::string hash, hash_password(password));
  auto inserted = db::execute(conn, kInsertUserSql,
                              {name, username, hash, stored_text(role), stored_text(status)});
  if (!inserted) return fail(map_username_unique_error(inserted.error()).text);
  return {};
}

Status update_user(const std::string& db_path, int64_t id, const std::string& name,
                   const std::string& username, std::string_view password, UserRole role,
                   UserStatus status) {
  if (!password.empty() && password_too_short(password))
    return fail("New password must be at least 8 characters");
  QV_TRY(auto conn, db::connect(db_path));
  Result<int64_t> changed = 0;
  if (password.empty()) {
    changed = db::execute(conn, kUpdateUserSql,
                          {name, username, stored_text(role), stored_text(status), id});
  } else {
    QV_TRY(std::string hash, hash_password(password));
    changed = db::execute(conn, kUpdateUserWithPasswordSql,
                          {name, username, hash, stored_text(role), stored_text(status), id});
  }
  if (!changed) return fail(map_username_unique_error(changed.error()).text);
  if (*changed != 1) return fail("User was not found");
  return {};
}

}  // namespace

Result<User> read_user_row(const db::Row& row) {
  QV_TRY(int64_t id, row.get<int64_t>("id"));
  QV_TRY(std::string name, row.get<std::string>("name"));
  QV_TRY(std::string username, row.get<std::string>("username"));
  QV_TRY(std::string role_text, row.get<std::string>("role"));
  QV_TRY(std::string status_text, row.get<std::string>("status"));
  const auto role = parse_role(role_text);
  if (!role) return fail("Invalid user role");
  const auto status = read_user_status(status_text);
  if (!status) return fail("Invalid user status");
  return User{.id = id, .name = name, .username = username, .role = *role, .status = *status};
}

Result<std::vector<User>> load_users(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  return db::query_all(conn, kListUsersSql, {}, read_user_row);
}

Result<std::vector<User>> save_user(const std::string& db_path, std::optional<int64_t> id,
                                    std::string_view name, std::string_view username,
                                    std::string_view password, UserRole role, UserStatus status) {
  QV_CHECK(text_only(validate_user_fields(name, username)));
  const std::string trimmed_name = trim_white_space(name);
  const std::string trimmed_username = trim_white_space(username);
  if (id)
    QV_CHECK(update_user(db_path, *id, trimmed_name, trimmed_username, password, role, status));
  else
    QV_CHECK(create_user(db_path, trimmed_name, trimmed_username, password, role, status));
  return load_users(db_path);
}
