/*
 * Checks the stored texts of the model enums. Each value's stored text reads back to that value
 * through its strict reader. Lenient readers fall back to a default on text they do not know, and
 * the payment display keeps unknown text as it is. service_with_table appends the table only when
 * a number is given.
 */
#include "models/enums.h"

#include <gtest/gtest.h>

TEST(StoredTexts, RoundTripThroughStrictReaders) {
  for (auto m : kPaymentMethods) EXPECT_EQ(read_payment_method(stored_text(m)), m);
  for (auto s : kServiceTypes) EXPECT_EQ(read_service_type(stored_text(s)), s);
  for (auto s : {OrderStatus::Open, OrderStatus::SentToKitchen, OrderStatus::Ready,
                 OrderStatus::Billing, OrderStatus::Paid, OrderStatus::Cancelled})
    EXPECT_EQ(read_order_status(stored_text(s)), s);
}

TEST(StoredTexts, LenientAndStrictReadings) {
  EXPECT_EQ(read_payment_method_lenient("Cash"), PaymentMethod::Cash);
  // Empty text falls back to cash in the lenient reader.
  EXPECT_EQ(read_payment_method_lenient(""), PaymentMethod::Cash);
  EXPECT_EQ(read_payment_method_lenient("bank_transfer"), PaymentMethod::BankTransfer);
  // The menu item status reader is case-sensitive and falls back to Active, so "Inactive" reads as
  // Active.
  EXPECT_EQ(read_menu_item_status("Inactive"), MenuItemStatus::Active);
  EXPECT_EQ(read_menu_item_status("inactive"), MenuItemStatus::Inactive);
  // Strict readers refuse case variants with none rather than a default.
  EXPECT_EQ(read_order_status("Paid"), std::nullopt);
  EXPECT_EQ(read_user_status("Active"), std::nullopt);
  EXPECT_EQ(parse_role("admin"), UserRole::Admin);
  EXPECT_EQ(parse_role("staff"), UserRole::Staff);
  // Role text must match exactly; a different case or surrounding spaces are refused.
  for (auto bad : {"Admin", " admin", "", "admin "})
    EXPECT_EQ(parse_role(bad), std::nullopt) << bad;
}

TEST(StoredTexts, PaymentMethodDisplayKeepsUnknownText) {
  EXPECT_EQ(payment_method_display("bank_transfer"), "Bank transfer");
  EXPECT_EQ(payment_method_display("voucher"), "voucher");
  EXPECT_EQ(order_status_label(OrderStatus::SentToKitchen), "In kitchen");
}

TEST(ServiceWithTable, TheTableFollowsItsSeparatorOnlyWhenThereIsOne) {
  EXPECT_EQ(service_with_table("Dine in", 4, " · "), "Dine in · Table 4");
  EXPECT_EQ(service_with_table("Dine in", 70000, " - "), "Dine in - Table 70000");
  // The table number is printed as given, with no range check, so large and negative numbers pass
  // through.
  EXPECT_EQ(service_with_table("Takeaway", -1, " - "), "Takeaway - Table -1");
  EXPECT_EQ(service_with_table("Takeaway", std::nullopt, " · "), "Takeaway");
}
