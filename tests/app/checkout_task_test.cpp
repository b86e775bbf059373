/*
 * Runs checkout_task synchronously on a migrated database and compares the whole list of messages
 * it emits. SetUp inserts one cashier and builds a request for one 400-cent line with matching
 * totals. It also builds the receipt the task is handed. run collects every message run_sync
 * delivers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/checkout_task.h"
#include "database/access/connection.h"
#include "database/access/statement.h"
#include "database/schema/migrations.h"
#include "temp_folder.h"

namespace {

class CheckoutTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    auto conn = db::connect(path_);
    ASSERT_TRUE(conn) << conn.error();
    ASSERT_TRUE(run_migrations(*conn));
    ASSERT_TRUE(db::execute(
        *conn, "INSERT INTO users (name, username, password_hash, role) VALUES (?, ?, ?, ?)",
        {"Sam", "sam", "not a hash", "staff"}));
    // The cashier id comes from the insert, so the request names a user that exists.
    request_.cashier_user_id = conn->last_insert_rowid();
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
    // The receipt's totals copy the request's, so the expected message can hold the same receipt.
    receipt_.totals = request_.totals;
    receipt_.table_number = 4;
  }

  std::vector<Message> run(CheckoutRequest request) {
    std::vector<Message> out;
    ui::run_sync<Message>(checkout_task(path_, std::move(request), receipt_),
                          [&](Message m) { out.push_back(std::move(m)); });
    return out;
  }

  TempFolder folder_{"qv-checkout-task"};
  std::string path_ = (folder_.path() / "quorvanta.db").string();
  CheckoutRequest request_;
  Receipt receipt_;
};

}  // namespace

TEST_F(CheckoutTaskTest, EndsInOneMessageWithTheReceiptItWasGiven) {
  auto paid = request_;
  paid.table_number = 4;
  // A request with a table ends in exactly one CheckoutDone holding the given receipt and 1,
  // expected as the first sale of this file.
  const std::vector<Message> sold{Message::CheckoutDone{receipt_, int64_t{1}}};
  EXPECT_EQ(run(paid), sold);

  // request_ never sets table_number, so this dine-in request is refused, yet the message still
  // carries the receipt that was passed in.
  const auto refused = request_;  // dine-in without a table
  const std::vector<Message> kept{
      Message::CheckoutDone{receipt_, fail("Select a table for dine-in service")}};
  EXPECT_EQ(run(refused), kept);
}
