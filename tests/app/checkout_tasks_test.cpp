/*
 * Runs checkout_task against the store fixture with a one-line cart and checks the one message
 * each run ends in. A paid sale carries the receipt it was handed and a sale id. A refused sale
 * carries the same receipt, the failure text and the held order's id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/checkout_tasks.h"
#include "app/task_fixture.h"

namespace {

class CheckoutTaskTest : public StoreTaskTest {
 protected:
  void SetUp() override {
    StoreTaskTest::SetUp();
    request_.cashier_user_id = staff_;
    // Item 2, one at 400 cents, with totals to match. The two runs below differ only in the table
    // and the held order they set.
    request_.lines = {{.menu_item_id = 2, .quantity = 1, .unit_price_cents = 400, .modifiers = ""}};
    request_.totals = {.subtotal_cents = 400,
                       .discount_cents = 0,
                       .service_charge_cents = 0,
                       .tax_cents = 0,
                       .tip_cents = 0,
                       .total_cents = 400};
    receipt_.lines.resize(1);
    receipt_.lines[0].item.name = "Iced Latte";
    receipt_.lines[0].item.price_cents = 400;
    receipt_.totals = request_.totals;
    receipt_.table_number = 4;
  }

  std::vector<Message> run(CheckoutRequest request) {
    return messages_of(checkout_task(path_, std::move(request), receipt_));
  }

  CheckoutRequest request_;
  Receipt receipt_;
};

}  // namespace

TEST_F(CheckoutTaskTest, EndsInOneMessageWithTheReceiptItWasGiven) {
  auto paid = request_;
  paid.table_number = 4;
  // The expected sale id is 1, and the reply carries receipt_ exactly as checkout_task was given
  // it.
  const std::vector<Message> sold{Message::CheckoutDone{receipt_, int64_t{1}}};
  EXPECT_EQ(run(paid), sold);

  auto refused = request_;      // dine-in without a table
  refused.active_order_id = 9;  // the reply names the held order it was for
  const std::vector<Message> kept{
      Message::CheckoutDone{receipt_, fail("Select a table for dine-in service"), 9}};
  EXPECT_EQ(run(refused), kept);
}
