#include "database/dining_tables.h"

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "models/dining_table.h"

namespace {

using db::Row;

constexpr std::string_view kFetchTables =
    "SELECT t.id, t.number, t.seats, t.reserved, o.id AS active_order_id, o.status AS "
    "order_status FROM restaurant_tables t LEFT JOIN orders o ON o.table_number = t.number AND "
    "o.status NOT IN ('paid','cancelled') ORDER BY t.number";
constexpr std::string_view kTableNumber = "SELECT number FROM restaurant_tables WHERE id = ?";
constexpr std::string_view kUpdateTable =
    "UPDATE restaurant_tables SET number = ?, seats = ?, reserved = ? WHERE id = ?";
constexpr std::string_view kRenumberOrders =
    "UPDATE orders SET table_number = ? WHERE table_number = ?";
constexpr std::string_view kRenumberSales =
    "UPDATE sales SET table_number = ? WHERE table_number = ?";
constexpr std::string_view kInsertTable =
    "INSERT INTO restaurant_tables (number, seats, reserved) VALUES (?, ?, ?)";

constexpr std::string_view kOutOfRangeText = "Table number must be 1–255 and seats must be 1–100";

TableStatus derive_status(bool has_order, const std::optional<std::string>& order_status,
                          bool reserved) {
  if (has_order && order_status == "billing") return TableStatus::Billing;
  if (has_order) return TableStatus::Occupied;
  if (reserved) return TableStatus::Reserved;
  return TableStatus::Vacant;
}

Result<DiningTable> read_table(const Row& r) {
  DiningTable t;
  QV_TRY(t.id, r.get<int64_t>("id"));
  QV_TRY(t.number, r.get<TableNumber>("number"));
  QV_TRY(t.seats, r.get<uint8_t>("seats"));
  QV_TRY(bool reserved, r.get<bool>("reserved"));
  QV_TRY(t.active_order_id, r.get<std::optional<int64_t>>("active_order_id"));
  QV_TRY(auto order_status, r.get<std::optional<std::string>>("order_status"));
  t.status = derive_status(t.active_order_id.has_value(), order_status, reserved);
  return t;
}

Result<int64_t> unique_mapped(Result<int64_t> r) {
  if (!r) return fail(map_table_number_unique_error(std::move(r).error()));
  return r;
}

Status edit_table(db::Connection& conn, int64_t id, const TableInput& in) {
  QV_TRY(auto old_number, db::query_optional(conn, kTableNumber, {id}, [](const Row& r) {
           return r.get<int64_t>("number");
         }));
  if (!old_number) return fail("Table was not found");
  QV_CHECK(unique_mapped(db::execute(conn, kUpdateTable, {in.number, in.seats, in.reserved, id})));
  if (*old_number == in.number) return {};
  QV_CHECK(db::execute(conn, kRenumberOrders, {in.number, *old_number}));
  QV_CHECK(db::execute(conn, kRenumberSales, {in.number, *old_number}));
  return {};
}

}  // namespace

std::string map_table_number_unique_error(std::string error_text) {
  return db::map_unique_error(std::move(error_text), "That table number already exists");
}

Result<std::vector<DiningTable>> fetch_tables(db::Connection& conn) {
  return db::query_all(conn, kFetchTables, {}, read_table);
}

Result<std::vector<DiningTable>> load_tables(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  return fetch_tables(conn);
}

Result<std::vector<DiningTable>> save_table(const std::string& db_path, const TableInput& input) {
  if (input.seats == 0 || input.seats > 100 || input.number == 0 || input.number > 255)
    return fail(std::string(kOutOfRangeText));
  QV_TRY(auto conn, db::connect(db_path));
  {
    QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
    if (input.id) {
      QV_CHECK(edit_table(tx.conn(), *input.id, input));
    } else {
      QV_CHECK(unique_mapped(
          db::execute(tx.conn(), kInsertTable, {input.number, input.seats, input.reserved})));
    }
    QV_CHECK(tx.commit());
  }
  return fetch_tables(conn);
}
