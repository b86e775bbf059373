#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "models/dining_table.h"
#include "util/result.h"

// The tables screen and every table-list result: update_tables.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct TablesMessages {
  struct TablesLoaded {
    Result<std::vector<DiningTable>> result{};
    bool operator==(const TablesLoaded&) const = default;
  };
  struct NewTablePressed {
    bool operator==(const NewTablePressed&) const = default;
  };
  struct EditTablePressed {
    DiningTable table{};
    bool operator==(const EditTablePressed&) const = default;
  };
  struct TableNumberChanged {
    std::string text{};
    bool operator==(const TableNumberChanged&) const = default;
  };
  struct TableSeatsChanged {
    std::string text{};
    bool operator==(const TableSeatsChanged&) const = default;
  };
  struct TableReservedSelected {
    bool reserved{};
    bool operator==(const TableReservedSelected&) const = default;
  };
  struct TableFormCancelled {
    bool operator==(const TableFormCancelled&) const = default;
  };
  struct TableFormSubmitted {
    bool operator==(const TableFormSubmitted&) const = default;
  };
  struct TableSaved {
    Result<std::vector<DiningTable>> result{};
    bool operator==(const TableSaved&) const = default;
  };

  using Kinds = std::variant<TablesLoaded, NewTablePressed, EditTablePressed, TableNumberChanged,
                             TableSeatsChanged, TableReservedSelected, TableFormCancelled,
                             TableFormSubmitted, TableSaved>;
};

// One message of this area, as update_tables receives it.
using TablesMessage = TablesMessages::Kinds;
