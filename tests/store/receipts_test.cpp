/*
 * Tests reading stored sales back as receipts and as a history list. Each test adds sales and
 * lines through the SalesTest fixture, sometimes edits the menu afterwards, then checks
 * preview_receipt, prepare_reprint or load_receipt_history against the database file at path_. A
 * preview must leave the file byte for byte as it was, while each reprint adds one audit_log row.
 * Refusals are compared by their exact error text.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "database/receipts.h"
#include "store/sales_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Builds an expected receipt line. Modifiers default to none and status to Active, so only lines
// that differ need to say more.
OrderLine line(int64_t id, const std::string& name, int64_t category_id,
               const std::string& category, int64_t price_cents, uint32_t quantity,
               const std::string& modifiers = "", MenuItemStatus status = MenuItemStatus::Active) {
  return {.item = {.id = id,
                   .name = name,
                   .category_id = category_id,
                   .category = category,
                   .price_cents = price_cents,
                   .status = status},
          .modifiers = modifiers,
          .quantity = quantity};
}

class ReceiptsTest : public SalesTest {
 protected:
  // Looks up a category's id by name, since the ids the fixture gives its categories are not fixed
  // here.
  int64_t category_id(const std::string& name) {
    return value<int64_t>("SELECT id FROM menu_categories WHERE name = ?", {name});
  }

  // Counts reprint audit rows, so a refused reprint can be shown to have stored none.
  int64_t reprints() {
    return value<int64_t>("SELECT COUNT(*) FROM audit_log WHERE action = 'reprint'");
  }
};

}  // namespace

TEST_F(ReceiptsTest, ReceiptShowsTodaysNamesWithTheSalesOwnPricesAndMoney) {
  const int64_t sale = add_sale({.total_cents = 1790,
                                 .payment_method = "bank_transfer",
                                 .service_type = "Dine in",
                                 .table_number = 7,
                                 .subtotal_cents = 1720,
                                 .discount_cents = 100,
                                 .service_charge_cents = 50,
                                 .tax_cents = 70,
                                 .tip_cents = 50});
  add_line(sale, 5, 1, 600, "no onion");
  add_line(sale, 1, 2, 250, "oat milk");
  add_line(sale, 3, 2, 310);
  // The menu changes after the sale: item 1 is renamed and repriced to 999, item 5 made inactive,
  // and item 3 moved to category 999, which has no row. The expected lines show the receipt takes
  // the current name, status and category but the price stored on the sale line (250, not 999),
  // and reads a missing category as "Other".
  exec("UPDATE menu_items SET name = 'Americano', price_cents = 999 WHERE id = 1");
  exec("UPDATE menu_items SET status = 'inactive' WHERE id = 5");
  exec("UPDATE menu_items SET category_id = 999 WHERE id = 3");

  auto r = preview_receipt(path_, sale);
  ASSERT_TRUE(r) << r.error();
  const int64_t coffee = category_id("Coffee"), main = category_id("Main dishes");
  // The lines come back as items 1, 3, 5 although they were added as 5, 1, 3.
  EXPECT_EQ(r->lines,
            (std::vector<OrderLine>{line(1, "Americano", coffee, "Coffee", 250, 2, "oat milk"),
                                    line(3, "Croissant", 999, "Other", 310, 2),
                                    line(5, "Sandwich", main, "Main dishes", 600, 1, "no onion",
                                         MenuItemStatus::Inactive)}));
  // The totals are the sale's own stored columns: 1720 - 100 + 50 + 70 + 50 = 1790.
  EXPECT_EQ(r->totals, (OrderTotals{.subtotal_cents = 1720,
                                    .discount_cents = 100,
                                    .service_charge_cents = 50,
                                    .tax_cents = 70,
                                    .tip_cents = 50,
                                    .total_cents = 1790}));
  EXPECT_EQ(r->table_number, 7);
  EXPECT_EQ(r->service_type, ServiceType::DineIn);
  EXPECT_EQ(r->payment_method, PaymentMethod::BankTransfer);
}

TEST_F(ReceiptsTest, PaymentTextOutsideTheCodesReadsAsCashAndPreviewWritesNothing) {
  const int64_t sale = add_sale({.payment_method = "voucher", .service_type = "Delivery"});
  // A byte copy of the file taken before the preview and compared after it, showing that reading
  // writes nothing.
  const auto before = whole_file();
  auto r = preview_receipt(path_, sale);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->payment_method, PaymentMethod::Cash);
  EXPECT_EQ(r->service_type, ServiceType::Delivery);
  EXPECT_EQ(r->table_number, std::nullopt);
  EXPECT_TRUE(r->lines.empty());
  EXPECT_EQ(whole_file(), before);
}

TEST_F(ReceiptsTest, UnreadableSaleIsRefused) {
  // A service type outside the known ones makes the sale unreadable, and the id after it belongs
  // to no sale. The two refusals carry different texts.
  const int64_t odd = add_sale({.service_type = "Drive-through"});
  EXPECT_EQ(error_of(preview_receipt(path_, odd)), "Invalid receipt service type");
  EXPECT_EQ(error_of(preview_receipt(path_, odd + 1)), "Receipt was not found");
}

TEST_F(ReceiptsTest, EachReprintWritesOneAuditRowBeforeAnythingIsPrinted) {
  const int64_t sale = add_sale({.total_cents = 450});
  add_line(sale, 4, 1, 450);
  // Item 4 is the fixture's Matcha Tea, so a reprint returns the same lines and totals a preview
  // would.
  auto first = prepare_reprint(path_, sale, staff_);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->totals.total_cents, 450);
  ASSERT_EQ(first->lines.size(), 1u);
  EXPECT_EQ(first->lines[0].item.name, "Matcha Tea");
  ASSERT_TRUE(prepare_reprint(path_, sale, admin_));
  // One audit row per call, in call order, each naming its caller. Two reprints of one sale are
  // not merged.
  EXPECT_EQ(texts("SELECT actor_user_id || '|' || entity_type || '|' || entity_id || '|' || "
                  "details FROM audit_log ORDER BY id"),
            (Strings{fmt::format("{}|sale|{}|Receipt reprint requested", staff_, sale),
                     fmt::format("{}|sale|{}|Receipt reprint requested", admin_, sale)}));
}

TEST_F(ReceiptsTest, ReprintOfAMissingSaleOrByAnUnknownUserStoresNothing) {
  const int64_t sale = add_sale({});
  EXPECT_EQ(error_of(prepare_reprint(path_, sale + 1, staff_)), "Receipt was not found");
  // An unknown user id is refused by the audit row's foreign key, and that database error text
  // comes through unchanged. Either way no reprint row remains.
  EXPECT_EQ(error_of(prepare_reprint(path_, sale, 999)),
            "error returned from database: (code: 787) FOREIGN KEY constraint failed");
  EXPECT_EQ(reprints(), 0);
}

TEST_F(ReceiptsTest, HistoryListsTheNewest200WithLabelsAndCashiers) {
  // With no sales the history is an empty list, not an error.
  EXPECT_EQ(load_receipt_history(path_), std::vector<SaleSummary>{});
  add_numbered_sales(203, staff_);
  add_sale({.total_cents = 5,
            .payment_method = "voucher",
            .cashier_user_id = 999,
            .service_type = "Dine in",
            .table_number = 3,
            .created_at = "2026-03-01 09:15:00"});
  const int64_t card = add_sale({.total_cents = 7, .payment_method = "bank_transfer"});

  auto r = load_receipt_history(path_);
  ASSERT_TRUE(r) << r.error();
  // Of the 205 sales stored, 200 are kept, so the five oldest numbered sales drop and the last
  // entry is the numbered sale of total 6.
  ASSERT_EQ(r->size(), 200u);
  EXPECT_EQ((*r)[0].id, card);
  // A known payment code shows as its label, while the unknown "voucher" below stays as stored. A
  // sale with no cashier and one whose cashier id matches no user both read "Historical /
  // unknown".
  EXPECT_EQ((*r)[0].payment_method, "Bank transfer");
  EXPECT_EQ((*r)[0].cashier, "Historical / unknown");
  EXPECT_EQ((*r)[1], (SaleSummary{.id = card - 1,
                                  .total_cents = 5,
                                  .service_type = "Dine in",
                                  .table_number = 3,
                                  .cashier = "Historical / unknown",
                                  .payment_method = "voucher",
                                  .created_at = "2026-03-01 09:15:00"}));
  EXPECT_EQ((*r)[2].cashier, "Sam");
  EXPECT_EQ((*r)[2].payment_method, "Cash");
  EXPECT_EQ(r->back().total_cents, 6);
}
