/*
 * Starts from one open dine-in order at table 2 in the fixture's store. It checks that merge,
 * move, void and split checkout each end in exactly one message. The refusals carry their failure
 * text, and a real move returns the open orders with that order now at table 5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/order_change_tasks.h"
#include "app/task_fixture.h"

namespace {

// One open dine-in order at table 2.
class OrderChangeTasksTest : public StoreTaskTest {
 protected:
  void SetUp() override {
    StoreTaskTest::SetUp();
    // After a fatal failure in the base setup, the connect and insert are skipped.
    if (HasFatalFailure()) return;
    auto conn = db::connect(path_);
    ASSERT_TRUE(conn) << conn.error();
    ASSERT_TRUE(db::execute(*conn,
                            "INSERT INTO orders (status, service_type, table_number, "
                            "cashier_user_id) VALUES ('open', 'Dine in', 2, ?)",
                            {staff_}));
    // The tasks below address the inserted order by this row id.
    order_ = conn->last_insert_rowid();
    receipt_.table_number = 2;
  }

  int64_t order_ = 0;
  Receipt receipt_;
};

}  // namespace

TEST_F(OrderChangeTasksTest, EachEndsInItsOneMessage) {
  using Msgs = std::vector<Message>;
  // The same id as both source and target yields a failed OpenOrdersChanged.
  EXPECT_EQ(messages_of(merge_orders_task(path_, order_, order_, staff_)),
            Msgs{Message::OpenOrdersChanged{fail("Choose two different orders to merge")}});
  EXPECT_EQ(messages_of(move_order_task(path_, order_, 2, staff_)),
            Msgs{Message::OpenOrdersChanged{fail("Choose a different table to move to")}});
  // staff_ asking for a void is refused for lacking administrator authorization, and the reply
  // still names the order.
  EXPECT_EQ(messages_of(void_order_task(path_, "guest left", order_, staff_)),
            (Msgs{Message::OrderVoided{fail("Administrator authorization is required"), order_}}));
  SplitCheckoutRequest nothing;
  nothing.order_id = order_;
  const Msgs refused_split{
      Message::SplitCheckoutDone{fail("Select at least one item to split off"), receipt_, order_}};
  EXPECT_EQ(messages_of(split_checkout_task(path_, nothing, receipt_)), refused_split);

  auto moved = messages_of(move_order_task(path_, order_, 5, staff_));
  ASSERT_EQ(moved.size(), 1u);
  const auto* changed = std::get_if<Message::OpenOrdersChanged>(&moved.front());
  ASSERT_NE(changed, nullptr);
  ASSERT_TRUE(changed->result) << changed->result.error();
  ASSERT_EQ(changed->result->size(), 1u);
  EXPECT_EQ(changed->result->front().table_number, std::optional<TableNumber>{5});
}
