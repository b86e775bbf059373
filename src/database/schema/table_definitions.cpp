#include "database/schema/table_definitions.h"

#include <sqlite3.h>

#include <string_view>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "util/text.h"

namespace {

using db::Row;

// COLLATE NOCASE lets the name match whatever its case.
constexpr std::string_view kTableExistsSql =
    "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE)";
constexpr std::string_view kTablesSql =
    "SELECT t.name AS name, t.wr AS wr, t.\"strict\" AS strict, m.sql AS sql FROM "
    "pragma_table_list AS t JOIN sqlite_master AS m ON m.type = 'table' AND m.name = t.name "
    "WHERE t.schema = 'main' AND t.type = 'table' AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
    "ORDER BY t.name";
// table_xinfo, unlike table_info, also lists generated and hidden columns with their hidden code;
// cid keeps declaration order.
constexpr std::string_view kColumnsSql =
    "SELECT name, type, \"notnull\" AS not_null, dflt_value, pk, hidden FROM "
    "pragma_table_xinfo(?) ORDER BY cid";
// A composite key gives one row per column pair under a shared id; read_foreign_keys depends on
// this ordering by id and then seq to group them.
constexpr std::string_view kForeignKeysSql =
    "SELECT id, \"table\" AS parent, \"from\" AS child_column, \"to\" AS parent_column, "
    "on_update, on_delete FROM pragma_foreign_key_list(?) ORDER BY id, seq";
constexpr std::string_view kIndexesSql =
    "SELECT name, \"unique\" AS is_unique, origin, partial FROM pragma_index_list(?) ORDER BY "
    "name";
// WHERE key drops the non-key columns that index_xinfo appends, leaving only the key columns in
// order.
constexpr std::string_view kIndexKeysSql =
    "SELECT cid, name, \"desc\" AS descending, coll FROM pragma_index_xinfo(?) WHERE key ORDER "
    "BY seqno";

std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// "varchar ( 10 )" and "VARCHAR(10)" are one type.
std::string type_text(std::string_view declared) {
  std::string out;
  for (const SqlToken& t : sql_tokens(declared)) {
    // No space goes before '(', ')' or ',', and none after '('. For example, "varchar ( 10 , 2 )"
    // becomes "VARCHAR(10, 2)", since the 2 follows a comma and so gets a space.
    const bool tight =
        t.text == "(" || t.text == ")" || t.text == "," || out.empty() || out.back() == '(';
    if (!tight) out.push_back(' ');
    // String literals keep their case, and everything else is upper-cased.
    out += t.kind == SqlTokenKind::String ? t.text : ascii_upper(t.text);
  }
  return out;
}

SqlClause clause_of(std::string_view text) {
  return {sql_tokens(text), std::string(text)};
}

bool is_builtin_collation(std::string_view name) {
  const std::string upper = ascii_upper(name);
  return upper == "BINARY" || upper == "NOCASE" || upper == "RTRIM";
}

// The declared collation and AUTOINCREMENT, which the pragmas do not give.
Status read_column_metadata(db::Connection& conn, const std::string& table, ColumnDefinition& c) {
  const char* collation = nullptr;
  int autoincrement = 0;
  const int rc =
      sqlite3_table_column_metadata(conn.handle(), "main", table.c_str(), c.name.c_str(), nullptr,
                                    &collation, nullptr, nullptr, &autoincrement);
  if (rc != SQLITE_OK) return fail(db::db_error_text(conn.handle()));
  // A column with no reported collation is stored as BINARY, which describe_column then leaves
  // out.
  c.collation = ascii_upper(collation != nullptr ? collation : "BINARY");
  c.autoincrement = autoincrement != 0;
  return {};
}

Result<std::vector<ColumnDefinition>> read_columns(db::Connection& conn, const std::string& table) {
  QV_TRY(auto columns,
         db::query_all(conn, kColumnsSql, {table}, [](const Row& r) -> Result<ColumnDefinition> {
           ColumnDefinition c;
           QV_TRY(c.name, r.get<std::string>("name"));
           QV_TRY(std::string type, r.get<std::string>("type"));
           QV_TRY(c.not_null, r.get<bool>("not_null"));
           QV_TRY(auto dflt, r.get<std::optional<std::string>>("dflt_value"));
           QV_TRY(int64_t pk, r.get<int64_t>("pk"));
           QV_TRY(int64_t hidden, r.get<int64_t>("hidden"));
           c.type = type_text(type);
           // The default is kept both as tokens, for comparing, and as text, for display.
           if (dflt) c.default_value = clause_of(*dflt);
           c.primary_key = static_cast<int>(pk);
           c.hidden = static_cast<int>(hidden);
           return c;
         }));
  for (ColumnDefinition& c : columns) {
    // The metadata lookup uses the name as SQLite returned it; lower-casing happens only
    // afterwards.
    QV_CHECK(read_column_metadata(conn, table, c));
    c.name = ascii_lower(c.name);
  }
  return columns;
}

struct ForeignKeyPart {
  int64_t id;
  std::string parent, child_column;
  std::optional<std::string> parent_column;
  std::string on_update, on_delete;
};

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// All parts of one key share a parent table and the same actions, so these are taken from the
// first part. Parent columns are listed only when the rows name them. NO ACTION is omitted, so a
// result looks like "FOREIGN KEY(a, b) REFERENCES p(x, y) ON DELETE CASCADE".
std::string describe_foreign_key(const std::vector<ForeignKeyPart>& parts) {
  std::vector<std::string> from, to;
  for (const auto& p : parts) {
    from.push_back(ascii_lower(p.child_column));
    if (p.parent_column) to.push_back(ascii_lower(*p.parent_column));
  }
  std::string out =
      fmt::format("FOREIGN KEY({}) REFERENCES {}", join(from), ascii_lower(parts.front().parent));
  if (!to.empty()) out += fmt::format("({})", join(to));
  if (parts.front().on_update != "NO ACTION") out += " ON UPDATE " + parts.front().on_update;
  if (parts.front().on_delete != "NO ACTION") out += " ON DELETE " + parts.front().on_delete;
  return out;
}

Result<std::vector<std::string>> read_foreign_keys(db::Connection& conn, const std::string& table) {
  QV_TRY(auto parts,
         db::query_all(conn, kForeignKeysSql, {table}, [](const Row& r) -> Result<ForeignKeyPart> {
           ForeignKeyPart p;
           QV_TRY(p.id, r.get<int64_t>("id"));
           QV_TRY(p.parent, r.get<std::string>("parent"));
           QV_TRY(p.child_column, r.get<std::string>("child_column"));
           QV_TRY(p.parent_column, r.get<std::optional<std::string>>("parent_column"));
           QV_TRY(p.on_update, r.get<std::string>("on_update"));
           QV_TRY(p.on_delete, r.get<std::string>("on_delete"));
           return p;
         }));
  std::vector<std::string> out;
  // Runs of consecutive rows with the same id form one key. For example, ids 0, 0, 1 give two
  // strings, the first covering two columns.
  for (size_t i = 0; i < parts.size();) {
    size_t j = i;
    while (j < parts.size() && parts[j].id == parts[i].id) ++j;
    out.push_back(describe_foreign_key({parts.begin() + static_cast<std::ptrdiff_t>(i),
                                        parts.begin() + static_cast<std::ptrdiff_t>(j)}));
    i = j;
  }
  return out;
}

struct IndexKey {
  int64_t cid;
  std::optional<std::string> name;
  bool descending;
  std::string collation;
};

Result<std::vector<IndexKey>> read_index_keys(db::Connection& conn, const std::string& index) {
  return db::query_all(conn, kIndexKeysSql, {index}, [](const Row& r) -> Result<IndexKey> {
    IndexKey k;
    QV_TRY(k.cid, r.get<int64_t>("cid"));
    QV_TRY(k.name, r.get<std::optional<std::string>>("name"));
    QV_TRY(k.descending, r.get<bool>("descending"));
    QV_TRY(k.collation, r.get<std::string>("coll"));
    return k;
  });
}

std::string describe_key(const IndexKey& k) {
  // An expression key has no name and shows as "(expression)".
  std::string out = k.name ? ascii_lower(*k.name) : "(expression)";
  if (ascii_upper(k.collation) != "BINARY") out += " COLLATE " + ascii_upper(k.collation);
  if (k.descending) out += " DESC";
  return out;
}

struct IndexListing {
  std::string name, origin;
  bool unique, partial;
};

Status read_indexes(db::Connection& conn, TableDefinition& t) {
  QV_TRY(auto listed,
         db::query_all(conn, kIndexesSql, {t.name}, [](const Row& r) -> Result<IndexListing> {
           IndexListing l;
           QV_TRY(l.name, r.get<std::string>("name"));
           QV_TRY(l.unique, r.get<bool>("is_unique"));
           QV_TRY(l.origin, r.get<std::string>("origin"));
           QV_TRY(l.partial, r.get<bool>("partial"));
           return l;
         }));
  for (const IndexListing& l : listed) {
    QV_TRY(auto keys, read_index_keys(conn, l.name));
    // Indexes with origin "pk" or "u" come from PRIMARY KEY or UNIQUE constraints. They are
    // recorded by their key list, not by their index name. Only origin "c" is kept as an index.
    if (l.origin != "c") {
      std::vector<std::string> described;
      for (const auto& k : keys) described.push_back(describe_key(k));
      t.unique_keys.push_back(
          fmt::format("{}({})", l.origin == "pk" ? "PRIMARY KEY" : "UNIQUE", join(described)));
      continue;
    }
    IndexDefinition index{l.name, l.unique, l.partial, false};
    for (const auto& k : keys)
      index.unusual_keys = index.unusual_keys || !k.name || !is_builtin_collation(k.collation);
    t.indexes.push_back(std::move(index));
  }
  return {};
}

Result<TableDefinition> read_table(db::Connection& conn, const Row& r) {
  TableDefinition t;
  QV_TRY(t.name, r.get<std::string>("name"));
  QV_TRY(t.without_rowid, r.get<bool>("wr"));
  QV_TRY(t.strict, r.get<bool>("strict"));
  QV_TRY(std::string sql, r.get<std::string>("sql"));
  QV_TRY(t.columns, read_columns(conn, t.name));
  QV_TRY(t.foreign_keys, read_foreign_keys(conn, t.name));
  QV_CHECK(read_indexes(conn, t));
  t.checks = check_clauses(sql);
  t.conflicts = conflict_clauses(sql);
  t.name = ascii_lower(t.name);
  return t;
}

}  // namespace

Result<bool> table_exists(db::Connection& conn, std::string_view name) {
  return db::query_value<bool>(conn, kTableExistsSql, {name});
}

Result<std::vector<TableDefinition>> read_table_definitions(db::Connection& conn) {
  QV_TRY(auto stmt, db::Statement::prepare(conn, kTablesSql));
  std::vector<TableDefinition> out;
  // The table-list statement stays open while each table's own queries run on the same connection.
  // The first failure returns that error, and the tables gathered so far are dropped.
  for (;;) {
    QV_TRY(bool has_row, stmt.step());
    if (!has_row) return out;
    QV_TRY(auto table, read_table(conn, stmt.row()));
    out.push_back(std::move(table));
  }
}

std::string describe_column(const ColumnDefinition& c) {
  std::vector<std::string> parts;
  // Parts follow a fixed order, so a column can read "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";
  // an empty type shows as "no type".
  parts.push_back(c.type.empty() ? "no type" : c.type);
  if (c.primary_key != 0) parts.emplace_back("PRIMARY KEY");
  if (c.autoincrement) parts.emplace_back("AUTOINCREMENT");
  if (c.not_null) parts.emplace_back("NOT NULL");
  if (c.default_value) parts.push_back("DEFAULT " + c.default_value->text);
  if (c.collation != "BINARY") parts.push_back("COLLATE " + c.collation);
  // Hidden codes 2 and 3 are shown as virtual and stored generated columns, and code 1 as HIDDEN.
  if (c.hidden == 2) parts.emplace_back("GENERATED VIRTUAL");
  if (c.hidden == 3) parts.emplace_back("GENERATED STORED");
  if (c.hidden == 1) parts.emplace_back("HIDDEN");
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

std::string describe_table_kind(const TableDefinition& t) {
  // Both flags together give the combined phrase, and otherwise each flag is named alone.
  if (t.strict && t.without_rowid) return "a STRICT table WITHOUT ROWID";
  if (t.strict) return "a STRICT table";
  if (t.without_rowid) return "a table WITHOUT ROWID";
  return "an ordinary table";
}
