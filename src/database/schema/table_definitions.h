#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/connection.h"
#include "database/schema/sql_tokens.h"
#include "util/result.h"

// A table as SQLite keeps it, read through its pragmas and its statement's constraints, in a
// form that compares what the table does rather than how its statement was written: older
// files gained their columns in another order and through other statements.

struct ColumnDefinition {
  std::string name;  // lower case, as SQLite matches names
  std::string type;  // upper case, single spaces
  bool not_null = false;
  std::optional<SqlClause> default_value;
  int primary_key = 0;  // the column's place in the primary key, 0 when not in it
  bool autoincrement = false;
  int hidden = 0;  // 2 and 3 for generated columns
  std::string collation;
  bool operator==(const ColumnDefinition&) const = default;
};

// An index made by CREATE INDEX.
struct IndexDefinition {
  std::string name;
  bool unique = false;
  bool partial = false;
  // On an expression, or comparing by a collation SQLite does not bring.
  bool unusual_keys = false;
};

struct TableDefinition {
  std::string name;
  bool without_rowid = false;
  bool strict = false;
  std::vector<ColumnDefinition> columns;
  std::vector<SqlClause> checks;
  std::vector<SqlClause> conflicts;
  // As "FOREIGN KEY(a) REFERENCES t(b)" and "UNIQUE(a COLLATE NOCASE)", in lower case.
  std::vector<std::string> foreign_keys;
  std::vector<std::string> unique_keys;
  std::vector<IndexDefinition> indexes;
};

// Whether the file holds a table of that name, as SQLite compares names: "Products" is the
// products table.
Result<bool> table_exists(db::Connection& conn, std::string_view name);

// Every table of the file but SQLite's own.
Result<std::vector<TableDefinition>> read_table_definitions(db::Connection& conn);

// "TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP": the column as a statement would define it.
std::string describe_column(const ColumnDefinition& c);

// "a table WITHOUT ROWID", "an ordinary table"...
std::string describe_table_kind(const TableDefinition& t);
