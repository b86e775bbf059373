/*
 * Runs first-run setup and sign-in against the users and restaurant tables. Setup validates every
 * field, then in one immediate transaction confirms no user exists yet, hashes the password,
 * upserts the restaurant row and inserts the first administrator. It returns that administrator
 * with the new row id. Sign-in trims the typed username, looks the row up by exact match, and
 * refuses step by step: unknown name, unreadable or inactive status, unparseable or non-matching
 * hash, then unreadable columns or role. sign_in_obstacle applies the same trimming and hash
 * parsing to a stored account, to say why that account could never sign in.
 */
#include "database/setup_and_sign_in.h"

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/account_rules.h"
#include "database/restaurant_rules.h"
#include "models/user.h"
#include "security/password_hash.h"
#include "util/text.h"

namespace {

constexpr std::string_view kCountUsersSql = "SELECT COUNT(*) FROM users";
// A restaurant row without any user (a file whose users were lost) is set up anew, as the
// setup card is the only way on from such a file.
constexpr std::string_view kInsertRestaurantSql =
    "INSERT INTO restaurant (id, name, phone) VALUES (1, ?, ?) ON CONFLICT(id) DO UPDATE SET "
    "name = excluded.name, phone = excluded.phone";
constexpr std::string_view kInsertAdminSql =
    "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, 'admin')";
constexpr std::string_view kFindUserSql =
    "SELECT id, name, username, password_hash, role, status FROM users WHERE username = ?";

// The account row as found. The status is read at once; every other value is taken, and
// fails, only at the step of sign-in that needs it.
struct StoredUser {
  std::string status;
  Result<std::string> password_hash;
  Result<std::string> role;
  Result<int64_t> id;
  Result<std::string> name;
  Result<std::string> username;
};

Result<StoredUser> read_stored_user(const db::Row& r) {
  // Each column is kept as its own Result rather than unwrapped, so a broken name, role or id only
  // fails sign-in once the password has already been verified.
  StoredUser u{.status = {},
               .password_hash = r.get<std::string>("password_hash"),
               .role = r.get<std::string>("role"),
               .id = r.get<int64_t>("id"),
               .name = r.get<std::string>("name"),
               .username = r.get<std::string>("username")};
  // Only an unreadable status fails the whole row read.
  QV_TRY(u.status, r.get<std::string>("status"));
  return u;
}

// The username sign-in looks up: what was typed, without white space at its ends.
std::string typed_username(std::string_view typed) {
  return trim_white_space(typed);
}

FormStatus check_setup_fields(std::string_view restaurant_name, std::string_view restaurant_phone,
                              std::string_view admin_name, std::string_view username,
                              std::string_view password) {
  // The first failing check is the one reported: restaurant name, then admin name and username,
  // then password length. The phone is checked only when all of these pass.
  QV_CHECK(check_restaurant_name(restaurant_name));
  QV_CHECK(validate_user_fields(admin_name, username));
  QV_CHECK(check_password_length(password));
  return check_restaurant_phone(restaurant_phone);
}

}  // namespace

FormResult<User> setup_restaurant(const std::string& db_path, std::string_view restaurant_name,
                                  std::string_view restaurant_phone, std::string_view admin_name,
                                  std::string_view username, std::string_view password) {
  QV_CHECK(check_setup_fields(restaurant_name, restaurant_phone, admin_name, username, password));
  // The id stays 0 until the insert below gives the row its id.
  User admin{.id = 0,
             .name = trim_white_space(admin_name),
             .username = trim_white_space(username),
             .role = UserRole::Admin,
             .status = UserStatus::Active};

  QV_TRY(auto conn, db::connect(db_path));
  // The immediate transaction takes the write lock before the user count, so two setups on one
  // file cannot both see zero users and both insert an administrator.
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  QV_TRY(int64_t users, db::query_value<int64_t>(conn, kCountUsersSql));
  if (users != 0) return fail(FormError::SetupAlreadyCompleted);
  // Hashing happens only after the count allows setup, so a refused setup never spends time on a
  // hash.
  QV_TRY(std::string hash, hash_password(password));
  QV_CHECK(db::execute(conn, kInsertRestaurantSql,
                       {trim_white_space(restaurant_name), trim_white_space(restaurant_phone)}));
  auto inserted = db::execute(conn, kInsertAdminSql, {admin.name, admin.username, hash});
  // A failed admin insert goes through map_username_unique_error, which gives the form error the
  // card shows.
  if (!inserted) return fail(map_username_unique_error(inserted.error()));
  // The rowid is read on the same connection right after the insert and before commit, so it is
  // the admin row's id.
  admin.id = conn.last_insert_rowid();
  QV_CHECK(tx.commit());
  return admin;
}

FormResult<User> sign_in(const std::string& db_path, std::string_view username,
                         std::string_view password) {
  const std::string typed = typed_username(username);
  // A username made only of spaces trims to empty and counts as missing, like an empty password;
  // both are refused before the file is opened.
  if (typed.empty() || password.empty()) return fail(FormError::CredentialsMissing);

  QV_TRY(auto conn, db::connect(db_path));
  QV_TRY(auto found, db::query_optional(conn, kFindUserSql, {typed}, read_stored_user));
  // An unknown username gives the same refusal as a wrong password.
  if (!found) return fail(FormError::IncorrectCredentials);
  StoredUser& u = *found;
  const auto status = read_user_status(u.status);
  if (!status) return fail("Invalid user status");
  // An inactive account is refused before its password is checked, so that reply does not depend
  // on the password typed.
  if (*status == UserStatus::Inactive) return fail(FormError::AccountInactive);
  QV_TRY(std::string stored_hash, std::move(u.password_hash));
  const auto phc = parse_phc_string(stored_hash);
  if (!phc) return fail("Stored password is invalid");
  // An account that can sign in must pass this check before any other column is unwrapped.
  if (!verify_password(*phc, password)) return fail(FormError::IncorrectCredentials);
  QV_TRY(std::string role_text, std::move(u.role));
  QV_TRY(int64_t id, u.id);
  QV_TRY(std::string name, std::move(u.name));
  QV_TRY(std::string stored_username, std::move(u.username));
  const auto role = parse_role(role_text);
  if (!role) return fail("Invalid user role");
  // Inactive has already been refused, so the returned user is marked Active.
  return User{.id = id,
              .name = std::move(name),
              .username = std::move(stored_username),
              .role = *role,
              .status = UserStatus::Active};
}

std::optional<std::string> sign_in_obstacle(const std::string& username,
                                            const std::string& password_hash) {
  const std::string typed = typed_username(username);
  // An untrimmed name that trims to empty could never be typed at sign-in, since sign-in refuses
  // an empty name.
  if (typed.empty()) return "an administrator has an empty username";
  // A name with white space at an end differs from its trimmed form, and sign-in only ever looks
  // up the trimmed form; for example " admin" is looked up as "admin" and never matches itself.
  if (typed != username)
    return fmt::format("the username \"{}\" cannot be typed at sign-in", username);
  const auto phc = parse_phc_string(password_hash);
  // A hash that parses but that can_verify rejects is reported the same way as one that does not
  // parse at all.
  if (!phc || !can_verify(*phc))
    return fmt::format("{} has a stored password this program cannot check", username);
  return std::nullopt;
}
