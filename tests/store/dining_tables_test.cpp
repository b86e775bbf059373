/*
 * Tests load_tables and save_table on a database seeded by load_initial with eight tables. Each
 * write or query opens its own connection. write_history adds an open and a paid order on table 3
 * and sales on tables 3 and 5, and numbers_of_orders_and_sales snapshots their table numbers so
 * tests can see whether a save moved them. A table's status comes from its open order first and
 * its reserved flag second. TablesWithGuardedSales adds a trigger that fails any renumbering of
 * sales, to test the rollback.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/dining_tables.h"
#include "database/initial_load.h"
#include "models/dining_table.h"
#include "models/enums.h"
#include "models/initial_data.h"
#include "store/sql_dump.h"
#include "store/temp_db.h"

using sql_dump::texts;
using Strings = std::vector<std::string>;

namespace {

class TablesTest : public TempDbTest {
 protected:
  void SetUp() override {
    TempDbTest::SetUp();
    // Seeds the fresh file with the eight default tables that every test starts from.
    auto loaded = load_initial(path_);
    ASSERT_TRUE(loaded) << loaded.error();
  }
  // ASSERT inside a void helper only returns from the helper, so the calling test keeps running
  // after a failed write.
  void write(const std::string& sql) {
    auto conn = open();
    auto done = db::execute_batch(conn, sql);
    ASSERT_TRUE(done) << done.error();
  }
  Strings query(const std::string& sql) {
    auto conn = open();
    return texts(conn, sql);
  }
  // Table 3 with an open order, a paid order and a sale; table 5 with a sale.
  void write_history() {
    // The orders get ids 1 and 2 and the sales ids 1 and 2, which the expected strings in the
    // renumbering test rely on.
    write(R"(
      INSERT INTO users (name, username, password_hash, role) VALUES ('Ana', 'ana', 'x', 'admin');
      INSERT INTO orders (status, service_type, table_number, cashier_user_id, updated_at)
        VALUES ('open', 'Dine in', 3, 1, '2026-01-01 10:00:00'),
               ('paid', 'Dine in', 3, 1, '2026-01-01 09:00:00');
      INSERT INTO sales (total_cents, table_number) VALUES (500, 3), (700, 5);
    )");
  }
  Strings numbers_of_orders_and_sales() {
    // Order rows include updated_at, so a renumbering that touched it would show as a difference.
    return query(
        "SELECT 'o' || id || ':' || table_number || ':' || updated_at FROM orders UNION ALL "
        "SELECT 's' || id || ':' || table_number FROM sales");
  }
};

std::vector<std::pair<uint16_t, uint8_t>> numbers_and_seats(const std::vector<DiningTable>& ts) {
  std::vector<std::pair<uint16_t, uint8_t>> out;
  for (const auto& t : ts) out.emplace_back(t.number, t.seats);
  return out;
}

}  // namespace

TEST_F(TablesTest, FreshFileListsEightVacantTables) {
  auto tables = load_tables(path_);
  ASSERT_TRUE(tables) << tables.error();
  // The seeded seats are 2, 2, then four tables of 4, then two of 6, in number order.
  EXPECT_EQ(numbers_and_seats(*tables),
            (std::vector<std::pair<uint16_t, uint8_t>>{
                {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 6}, {8, 6}}));
  for (const auto& t : *tables) {
    EXPECT_EQ(t.status, TableStatus::Vacant);
    EXPECT_EQ(t.active_order_id, std::nullopt);
  }
}

TEST_F(TablesTest, StatusComesFromTheOpenOrderThenTheReservedFlag) {
  write(R"(
    INSERT INTO users (name, username, password_hash, role) VALUES ('Ana', 'ana', 'x', 'admin');
    UPDATE restaurant_tables SET reserved = 1 WHERE number IN (1, 3, 4);
    INSERT INTO orders (id, status, service_type, table_number, cashier_user_id) VALUES
      (10, 'billing', 'Dine in', 1, 1),
      (11, 'sent_to_kitchen', 'Dine in', 2, 1),
      (12, 'paid', 'Dine in', 4, 1),
      (13, 'cancelled', 'Dine in', 5, 1),
      (14, 'ready', 'Dine in', 6, 1);
  )");
  auto tables = load_tables(path_);
  ASSERT_TRUE(tables) << tables.error();
  ASSERT_EQ(tables->size(), 8u);
  // Table 1's billing order wins over its reserved flag. The orders on tables 2 and 6 make them
  // Occupied. Table 3 has no order, and table 4's order is paid, so the reserved flag gives
  // Reserved. A cancelled order leaves table 5 Vacant.
  const std::vector<std::pair<TableStatus, std::optional<int64_t>>> expected = {
      {TableStatus::Billing, 10},  {TableStatus::Occupied, 11}, {TableStatus::Reserved, {}},
      {TableStatus::Reserved, {}}, {TableStatus::Vacant, {}},   {TableStatus::Occupied, 14},
      {TableStatus::Vacant, {}},   {TableStatus::Vacant, {}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*tables)[i].status, expected[i].first) << "table " << i + 1;
    EXPECT_EQ((*tables)[i].active_order_id, expected[i].second) << "table " << i + 1;
  }
}

TEST_F(TablesTest, OutOfRangeInputsAreRefusedBeforeTheFileIsTouched) {
  const std::string absent = (dir_ / "never.db").string();
  // Numbers 0 and 256 and seats 0 and 101 fall just outside 1–255 and 1–100. They are refused
  // without creating the file at that path.
  for (auto [number, seats] : {std::pair<uint16_t, uint8_t>{0, 4}, {256, 4}, {5, 0}, {5, 101}}) {
    auto r = save_table(absent, TableInput{std::nullopt, number, seats, false});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Table number must be 1–255 and seats must be 1–100");
  }
  EXPECT_FALSE(std::filesystem::exists(absent));
  // The limits 255 and 100 are accepted. The reserved flag makes the new table Reserved, and as
  // the highest number it is last.
  auto edges = save_table(path_, TableInput{std::nullopt, 255, 100, true});
  ASSERT_TRUE(edges) << edges.error();
  EXPECT_EQ(edges->back().number, 255);
  EXPECT_EQ(edges->back().status, TableStatus::Reserved);
}

TEST_F(TablesTest, AddingKeepsTheListInNumberOrder) {
  // Adding 20 and then 9 still lists 9 straight after the eight seeded tables, at index 8, and 20
  // last.
  ASSERT_TRUE(save_table(path_, TableInput{std::nullopt, 20, 8, false}));
  auto tables = save_table(path_, TableInput{std::nullopt, 9, 3, false});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(numbers_and_seats(*tables).back(), (std::pair<uint16_t, uint8_t>{20, 8}));
  EXPECT_EQ((*tables)[8].number, 9);
  EXPECT_EQ((*tables)[8].seats, 3);
}

TEST_F(TablesTest, TakenNumbersAreRefusedAndNothingChanges) {
  write_history();
  const auto before = numbers_of_orders_and_sales();
  // Both adding number 4 and moving table 3 onto 4 are refused, leaving eight tables and no order
  // or sale changed.
  auto added = save_table(path_, TableInput{std::nullopt, 4, 2, false});
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error(), "That table number already exists");

  const auto id3 = query("SELECT id FROM restaurant_tables WHERE number = 3").at(0);
  auto moved = save_table(path_, TableInput{std::stoll(id3), 4, 4, false});
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), "That table number already exists");
  EXPECT_EQ(query("SELECT COUNT(*) FROM restaurant_tables"), Strings{"8"});
  EXPECT_EQ(numbers_of_orders_and_sales(), before);
}

TEST_F(TablesTest, RenumberingCarriesOrdersAndSalesAlong) {
  write_history();
  const auto id3 = std::stoll(query("SELECT id FROM restaurant_tables WHERE number = 3").at(0));
  // Renumbering table 3 to 12 moves both of its orders and sale 1 along with it, without changing
  // updated_at; sale 2 stays on table 5. Table 12 keeps its id and is Occupied by open order 1.
  auto tables = save_table(path_, TableInput{id3, 12, 4, false});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(numbers_of_orders_and_sales(),
            (Strings{"o1:12:2026-01-01 10:00:00", "o2:12:2026-01-01 09:00:00", "s1:12", "s2:5"}));
  EXPECT_EQ(tables->back().number, 12);
  EXPECT_EQ(tables->back().id, id3);
  EXPECT_EQ(tables->back().status, TableStatus::Occupied);
  EXPECT_EQ(tables->back().active_order_id, 1);

  // The next start seeds a new table 3; table 12 keeps the history.
  auto loaded = load_initial(path_);
  ASSERT_TRUE(loaded) << loaded.error();
  // The reseeded table 3 is a new row at index 2, Vacant, with a different id.
  ASSERT_EQ(loaded->tables.size(), 9u);
  EXPECT_EQ(loaded->tables[2].number, 3);
  EXPECT_EQ(loaded->tables[2].seats, 4);
  EXPECT_NE(loaded->tables[2].id, id3);
  EXPECT_EQ(loaded->tables[2].status, TableStatus::Vacant);
}

// Table 3 with history, and sales that refuse to be renumbered.
class TablesWithGuardedSales : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    write_history();
    // The trigger aborts any update of sales.table_number, so only a save that renumbers sales can
    // fail here.
    write(
        "CREATE TRIGGER no_renumber BEFORE UPDATE OF table_number ON sales BEGIN "
        "SELECT RAISE(ABORT, 'sales renumbered'); END");
    before_ = numbers_of_orders_and_sales();
    id3_ = std::stoll(query("SELECT id FROM restaurant_tables WHERE number = 3").at(0));
  }
  Strings before_;
  int64_t id3_ = 0;
};

TEST_F(TablesWithGuardedSales, EditingSeatsOrReservedLeavesOrdersAndSalesAlone) {
  // Changing only seats and the reserved flag does not touch sales, so the trigger never fires.
  auto tables = save_table(path_, TableInput{id3_, 3, 6, true});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ((*tables)[2].seats, 6);
  EXPECT_EQ((*tables)[2].status, TableStatus::Occupied);  // the order hides the reservation
  EXPECT_EQ(query("SELECT reserved FROM restaurant_tables WHERE number = 3"), Strings{"1"});
  EXPECT_EQ(numbers_of_orders_and_sales(), before_);
}

TEST_F(TablesWithGuardedSales, FailureHalfWayLeavesNothingOfTheTransaction) {
  // Renumbering fires the trigger. The database's text is returned, and table 3 keeps its number,
  // so the table update was rolled back with the rest.
  auto r = save_table(path_, TableInput{id3_, 30, 4, false});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "error returned from database: (code: 1811) sales renumbered");
  EXPECT_EQ(numbers_of_orders_and_sales(), before_);
  EXPECT_EQ(query("SELECT number FROM restaurant_tables WHERE id = " + std::to_string(id3_)),
            Strings{"3"});
}

TEST_F(TablesTest, EditingAMissingTable) {
  // An id that matches no row is refused with its own message, not saved as a new table.
  auto r = save_table(path_, TableInput{9999, 3, 4, false});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Table was not found");
}

TEST_F(TablesTest, StoredValuesOfTheWrongTypeEndTheListing) {
  struct Case {
    const char* sql;
    const char* error;
  };
  const Case cases[] = {
      {"UPDATE restaurant_tables SET number = 'five' WHERE number = 5",
       "error occurred while decoding column \"number\": mismatched types; expected INTEGER, "
       "found TEXT"},
      {"UPDATE restaurant_tables SET number = 70000 WHERE number = 5",
       "error occurred while decoding column \"number\": value 70000 is out of range"},
      {"UPDATE restaurant_tables SET seats = 300 WHERE number = 5",
       "error occurred while decoding column \"seats\": value 300 is out of range"},
  };
  for (const auto& c : cases) {
    // Ignoring CHECK constraints lets a value of the wrong type or one too large for the number or
    // seats field be stored, and load_tables must fail on it with a decoding error.
    write("PRAGMA ignore_check_constraints = ON; " + std::string(c.sql));
    auto r = load_tables(path_);
    ASSERT_FALSE(r) << c.sql;
    EXPECT_EQ(r.error(), c.error);
    // Restores the row with id 5 to number 5 and four seats before the next case.
    write(
        "PRAGMA ignore_check_constraints = ON; UPDATE restaurant_tables SET number = 5, seats "
        "= 4 WHERE id = 5");
  }
}
