/*
 * Checks that the sale, split and reprint print tasks each end in one message carrying the sale id
 * they were given. With no printer host, the sale and reprint replies report kNoPrinter. A reprint
 * sent to a local Listener succeeds.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/message.h"
#include "app/orders/order_tasks.h"
#include "app/receipts/receipt_tasks.h"
#include "app/task_fixture.h"
#include "output/listener.h"
#include "ui/task.h"

namespace {

constexpr std::string_view kNoPrinter =
    "not configured (set POS_PRINTER_HOST); sale remains safely stored";

TEST(PrintTasks, EachPrintEndsInOneMessageWithItsOwnSaleId) {
  Receipt receipt;
  // Two different ids, so a reply carrying a fixed or reused id fails for one of them.
  for (int64_t sale : {41, 42}) {
    SCOPED_TRACE(sale);
    const auto sale_printed =
        messages_of(print_sale_receipt_task(receipt, std::nullopt, 9100, sale));
    ASSERT_EQ(sale_printed.size(), 1u);
    const auto& printed = std::get<Message::ReceiptPrinted>(sale_printed[0]);
    EXPECT_EQ(printed.sale_id, sale);
    EXPECT_EQ(printed.result.error(), kNoPrinter);

    const auto split_printed =
        messages_of(print_split_receipt_task(receipt, std::nullopt, 9100, sale));
    ASSERT_EQ(split_printed.size(), 1u);
    EXPECT_EQ(std::get<Message::ReceiptPrinted>(split_printed[0]).sale_id, sale);

    const auto reprinted = messages_of(print_reprint_task(receipt, std::nullopt, 9100, sale));
    ASSERT_EQ(reprinted.size(), 1u);
    const auto& again = std::get<Message::ReprintPrinted>(reprinted[0]);
    EXPECT_EQ(again.sale_id, sale);
    EXPECT_EQ(again.result.error(), kNoPrinter);
  }
}

TEST(PrintTasks, APrintThatReachesThePrinterSucceeds) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  const auto printed = messages_of(print_reprint_task(Receipt{}, "127.0.0.1", listener.port(), 5));
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(std::get<Message::ReprintPrinted>(printed[0]).result);
}

}  // namespace
