#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/access/connection.h"
#include "models/table_number.h"
#include "util/result.h"

struct DiningTable;

// Every dining table in ascending number, each with the status its open order gives it.
Result<std::vector<DiningTable>> fetch_tables(db::Connection& conn);

Result<std::vector<DiningTable>> load_tables(const std::string& db_path);

struct TableInput {
  std::optional<int64_t> id;  // none adds a table
  TableNumber number = 0;
  uint8_t seats = 0;
  bool reserved = false;
};

// Adds or edits a table; a new number carries the table's orders and sales along.
// Gives the fresh list.
Result<std::vector<DiningTable>> save_table(const std::string& db_path, const TableInput& input);

std::string map_table_number_unique_error(std::string error_text);
