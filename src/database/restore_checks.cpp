#include "database/restore_checks.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/dining_tables.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/schema/migrations.h"
#include "database/shifts.h"
#include "database/user_accounts.h"

namespace {

// Indexes SQLite makes for UNIQUE and PRIMARY KEY clauses have no statement of their own.
constexpr std::string_view kSchemaObjectsSql =
    "SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger','view','index') AND sql "
    "IS NOT NULL";
constexpr std::string_view kItemWithoutItsCategorySql =
    "SELECT name FROM menu_items WHERE category_id IS NOT NULL AND category_id NOT IN (SELECT id "
    "FROM menu_categories) ORDER BY id LIMIT 1";

struct SchemaObject {
  std::string type;
  std::string name;
  std::string sql;
};

Result<std::vector<SchemaObject>> schema_objects(db::Connection& conn) {
  return db::query_all(conn, kSchemaObjectsSql, {}, [](const db::Row& r) -> Result<SchemaObject> {
    SchemaObject o;
    QV_TRY(o.type, r.get<std::string>("type"));
    QV_TRY(o.name, r.get<std::string>("name"));
    QV_TRY(o.sql, r.get<std::string>("sql"));
    return o;
  });
}

// What the migrations make of an empty file: whatever they create, and nothing else.
Result<std::vector<SchemaObject>> program_objects() {
  QV_TRY(auto fresh, db::connect_in_memory());
  QV_CHECK(run_migrations(fresh));
  return schema_objects(fresh);
}

// SQLite's names match without regard to the case of ASCII letters.
bool same_name(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

}  // namespace

Status check_schema_objects(db::Connection& file) {
  QV_TRY(auto expected, program_objects());
  QV_TRY(auto found, schema_objects(file));
  for (const SchemaObject& o : found) {
    const auto own = std::ranges::find_if(expected, [&](const SchemaObject& e) {
      return e.type == o.type && same_name(e.name, o.name);
    });
    if (own == expected.end()) {
      // An index of its own changes no data; the migrations of a later release may add some.
      if (o.type == "index") continue;
      return fail(fmt::format("The selected database holds a {} this program does not create: {}",
                              o.type, o.name));
    }
    // The migrations create each of theirs only when its name is missing, so one that is
    // there must already be theirs.
    if (own->sql != o.sql)
      return fail(fmt::format(
          "The selected database holds {} {} named {} that is not the one this program creates",
          o.type == "index" ? "an" : "a", o.type, o.name));
  }
  return {};
}

Status check_screens_read(const std::string& db_path) {
  QV_TRY(auto users, load_users(db_path));
  QV_CHECK(load_open_orders(db_path));
  QV_CHECK(load_tables(db_path));
  QV_CHECK(load_report_data(db_path));
  QV_CHECK(load_receipt_history(db_path));
  for (const User& u : users) QV_CHECK(load_shift_data(db_path, u.id));
  const bool has_admin = std::ranges::any_of(users, [](const User& u) {
    return u.role == UserRole::Admin && u.status == UserStatus::Active;
  });
  // No one could open Users or Settings again, not even to restore the safety copy.
  if (!has_admin) return fail("The selected database has no active administrator");
  QV_TRY(auto conn, db::connect_read_only(db_path));
  QV_TRY(auto orphan, db::query_optional(conn, kItemWithoutItsCategorySql, {},
                                         [](const db::Row& r) { return r.get<std::string>(0); }));
  // Such an item is in neither the menu nor the menu screen, so no one could mend it.
  if (orphan)
    return fail(fmt::format("The selected database holds a menu item whose category is missing: {}",
                            *orphan));
  return conn.close();
}
