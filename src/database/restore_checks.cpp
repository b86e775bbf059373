#include "database/restore_checks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/dining_tables.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/reports.h"
#include "database/schema/migrations.h"
#include "database/schema/sql_tokens.h"
#include "database/schema/table_definitions.h"
#include "database/setup_and_sign_in.h"
#include "database/shared_checks.h"
#include "database/shifts.h"
#include "database/user_accounts.h"
#include "models/dining_table.h"
#include "models/orders.h"
#include "models/report.h"
#include "models/sales.h"
#include "models/shifts.h"
#include "models/user.h"

namespace {

// Indexes SQLite makes for UNIQUE and PRIMARY KEY clauses have no statement of their own.
constexpr std::string_view kSchemaObjectsSql =
    "SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger','view','index') AND sql "
    "IS NOT NULL";
constexpr std::string_view kItemWithoutItsCategorySql =
    "SELECT name FROM menu_items WHERE category_id IS NOT NULL AND category_id NOT IN (SELECT id "
    "FROM menu_categories) ORDER BY id LIMIT 1";

constexpr std::string_view kFullSequenceSql =
    "SELECT name, seq FROM sqlite_sequence WHERE typeof(seq) = 'integer' AND seq > ? ORDER BY "
    "seq DESC LIMIT 1";
// Room for some four thousand million rows more, years of the busiest room.
constexpr int64_t kSequenceRoom = int64_t{1} << 32;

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

template <class T>
bool holds(const std::vector<T>& all, const T& one) {
  return std::ranges::find(all, one) != all.end();
}

const ColumnDefinition* column_named(const TableDefinition& t, std::string_view name) {
  const auto found =
      std::ranges::find_if(t.columns, [&](const ColumnDefinition& c) { return c.name == name; });
  return found == t.columns.end() ? nullptr : &*found;
}

// A column of an older release beside its new name: the program never writes it, so it must
// take rows without it.
bool is_kept_legacy_column(const TableDefinition& t, const ColumnDefinition& c) {
  const bool legacy = std::ranges::any_of(legacy_column_names(), [&](const auto& named) {
    return db::same_name(named.first, t.name) && db::same_name(named.second, c.name);
  });
  return legacy && (!c.not_null || c.default_value) && c.hidden == 0 && c.primary_key == 0;
}

Status check_columns(const TableDefinition& own, const TableDefinition& found) {
  for (const ColumnDefinition& c : found.columns)
    if (column_named(own, c.name) == nullptr && !is_kept_legacy_column(found, c))
      return fail(
          fmt::format("The selected database has a column this program does not make: {}.{}",
                      found.name, c.name));
  for (const ColumnDefinition& c : own.columns) {
    const ColumnDefinition* theirs = column_named(found, c.name);
    if (theirs == nullptr)
      return fail(fmt::format("The selected database lacks a column this program makes: {}.{}",
                              own.name, c.name));
    if (!(*theirs == c))
      return fail(
          fmt::format("The selected database defines {}.{} as {} where this program makes {}",
                      own.name, c.name, describe_column(*theirs), describe_column(c)));
  }
  return {};
}

Status refuse_rule(const TableDefinition& t, std::string_view rule) {
  return fail(fmt::format("The selected database holds a rule on {} this program does not make: {}",
                          t.name, rule));
}

// Fewer CHECKs and references than the program's are an older release's; none of its own.
Status check_rules(const TableDefinition& own, const TableDefinition& found) {
  for (const SqlClause& c : found.checks)
    if (!holds(own.checks, c)) return refuse_rule(found, "CHECK(" + c.text + ")");
  for (const SqlClause& c : found.conflicts)
    if (!holds(own.conflicts, c)) return refuse_rule(found, c.text);
  for (const std::string& k : found.foreign_keys)
    if (!holds(own.foreign_keys, k)) return refuse_rule(found, k);
  for (const std::string& k : found.unique_keys)
    if (!holds(own.unique_keys, k)) return refuse_rule(found, k);
  for (const std::string& k : own.unique_keys)
    if (!holds(found.unique_keys, k))
      return fail(fmt::format("The selected database lacks a rule on {} this program makes: {}",
                              own.name, k));
  return {};
}

// An index of the file's own that only speeds reads is kept; one that refuses rows, or one a
// write cannot keep up without what SQLite brings, is not.
Status check_own_indexes(const TableDefinition& found, const std::vector<SchemaObject>& program) {
  for (const IndexDefinition& i : found.indexes) {
    const bool programs = std::ranges::any_of(program, [&](const SchemaObject& o) {
      return o.type == "index" && db::same_name(o.name, i.name);
    });
    if (!programs && (i.unique || i.partial || i.unusual_keys))
      return fail(fmt::format(
          "The selected database holds an index this program does not create: {}", i.name));
  }
  return {};
}

Status check_table(const TableDefinition& own, const TableDefinition& found,
                   const std::vector<SchemaObject>& program) {
  if (own.without_rowid != found.without_rowid || own.strict != found.strict)
    return fail(fmt::format("The selected database defines {} as {} where this program makes {}",
                            own.name, describe_table_kind(found), describe_table_kind(own)));
  QV_CHECK(check_columns(own, found));
  QV_CHECK(check_rules(own, found));
  return check_own_indexes(found, program);
}

Status check_administrator_signs_in(const std::vector<ActiveAdministrator>& admins) {
  std::string obstacles;
  for (const ActiveAdministrator& a : admins) {
    // Sign-in compares texts: a username of another type is never found.
    if (!a.username) continue;
    const auto obstacle = sign_in_obstacle(*a.username, a.password_hash);
    if (!obstacle) return {};
    obstacles += (obstacles.empty() ? "" : "; ") + *obstacle;
  }
  return fail("The selected database has no administrator who can sign in: " + obstacles);
}

}  // namespace

Status check_sequences(db::Connection& file, const std::string& chosen) {
  QV_TRY(bool exists, table_exists(file, "sqlite_sequence"));
  if (!exists) return {};
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() - kSequenceRoom;
  QV_TRY(auto full,
         db::query_optional(file, kFullSequenceSql, {kLimit},
                            [](const db::Row& r) -> Result<std::pair<std::string, int64_t>> {
                              QV_TRY(auto name, r.get<std::string>("name"));
                              QV_TRY(auto seq, r.get<int64_t>("seq"));
                              return std::pair{name, seq};
                            }));
  if (!full) return {};
  return fail(fmt::format(
      "The selected database {} leaves no room for new rows in {}: its row counter stands at {}",
      chosen, full->first, full->second));
}

Status check_table_definitions(db::Connection& file) {
  QV_TRY(auto fresh, db::connect_in_memory());
  QV_CHECK(run_migrations(fresh));
  QV_TRY(auto own, read_table_definitions(fresh));
  QV_TRY(auto program, schema_objects(fresh));
  QV_TRY(auto found, read_table_definitions(file));
  for (const TableDefinition& t : own) {
    const auto theirs =
        std::ranges::find_if(found, [&](const TableDefinition& f) { return f.name == t.name; });
    if (theirs == found.end())
      return fail(
          fmt::format("The selected database lacks a table this program makes: {}", t.name));
    QV_CHECK(check_table(t, *theirs, program));
  }
  return {};
}

Status check_schema_objects(db::Connection& file) {
  QV_TRY(auto expected, program_objects());
  QV_TRY(auto found, schema_objects(file));
  for (const SchemaObject& o : found) {
    const auto own = std::ranges::find_if(expected, [&](const SchemaObject& e) {
      return e.type == o.type && db::same_name(e.name, o.name);
    });
    if (own == expected.end()) {
      // An index of its own changes no data; the migrations of a later release may add some.
      if (o.type == "index") continue;
      return fail(fmt::format("The selected database holds a {} this program does not create: {}",
                              o.type, o.name));
    }
    // The migrations create each of theirs only when its name is missing, so one that is
    // there must already be theirs: the same statement, however its names are spelt.
    if (sql_tokens(own->sql) != sql_tokens(o.sql))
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
  QV_TRY(auto conn, db::connect_read_only(db_path));
  QV_TRY(auto admins, active_administrators(conn));
  // No one could open Users or Settings again, not even to restore the safety copy.
  if (admins.empty()) return fail("The selected database has no active administrator");
  QV_CHECK(check_administrator_signs_in(admins));
  QV_TRY(auto orphan, db::query_optional(conn, kItemWithoutItsCategorySql, {},
                                         [](const db::Row& r) { return r.get<std::string>(0); }));
  // Such an item is in neither the menu nor the menu screen, so no one could mend it.
  if (orphan)
    return fail(fmt::format("The selected database holds a menu item whose category is missing: {}",
                            *orphan));
  return conn.close();
}
