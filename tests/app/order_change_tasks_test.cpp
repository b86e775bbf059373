#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/order_change_tasks.h"
#include "database/access/connection.h"
#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "temp_folder.h"

namespace {

class OrderChangeTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    auto conn = db::connect(path_);
    ASSERT_TRUE(conn) << conn.error();
    ASSERT_TRUE(run_migrations(*conn));
    ASSERT_TRUE(db::execute(
        *conn, "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, ?)",
        {"Sam", "sam", "not a hash", "staff"}));
    staff_ = conn->last_insert_rowid();
    ASSERT_TRUE(db::execute(*conn,
                            "INSERT INTO orders (status, service_type, table_number, "
                            "cashier_user_id) VALUES ('open', 'Dine in', 2, ?)",
                            {staff_}));
    order_ = conn->last_insert_rowid();
    receipt_.table_number = 2;
  }

  std::vector<Message> run(ui::Task<Message> task) {
    std::vector<Message> out;
    ui::run_sync<Message>(std::move(task), [&](Message m) { out.push_back(std::move(m)); });
    return out;
  }

  TempFolder folder_{"qv-order-change-tasks"};
  std::string path_ = (folder_.path() / "quorvanta.db").string();
  int64_t staff_ = 0, order_ = 0;
  Receipt receipt_;
};

}  // namespace

TEST_F(OrderChangeTasksTest, EachEndsInItsOneMessage) {
  using Msgs = std::vector<Message>;
  EXPECT_EQ(run(merge_orders_task(path_, order_, order_, staff_)),
            Msgs{Message::OpenOrdersChanged{fail("Choose two different orders to merge")}});
  EXPECT_EQ(run(move_order_task(path_, order_, 2, staff_)),
            Msgs{Message::OpenOrdersChanged{fail("Choose a different table to move to")}});
  EXPECT_EQ(run(void_order_task(path_, "guest left", order_, staff_)),
            Msgs{Message::OrderVoided{fail("Administrator authorization is required")}});
  SplitCheckoutRequest nothing;
  nothing.order_id = order_;
  const Msgs refused_split{
      Message::SplitCheckoutDone{fail("Select at least one item to split off"), receipt_}};
  EXPECT_EQ(run(split_checkout_task(path_, nothing, receipt_)), refused_split);

  auto moved = run(move_order_task(path_, order_, 5, staff_));
  ASSERT_EQ(moved.size(), 1u);
  const auto* changed = std::get_if<Message::OpenOrdersChanged>(&moved.front());
  ASSERT_NE(changed, nullptr);
  ASSERT_TRUE(changed->result) << changed->result.error();
  ASSERT_EQ(changed->result->size(), 1u);
  EXPECT_EQ(changed->result->front().table_number, std::optional<TableNumber>{5});
}
