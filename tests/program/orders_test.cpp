#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "../output/listener.h"
#include "app/orders/cart.h"
#include "app/orders/typed_amounts.h"
#include "database/access/statement.h"
#include "database/open_orders.h"
#include "database/user_accounts.h"
#include "driver.h"
#include "orders_fixture.h"

namespace {

using namespace std::chrono_literals;

TEST_F(OrdersTest, RingingUpAddsRaisesLowersRemovesAndModifiesLines) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  add(d, "Espresso");
  ASSERT_EQ(d.app().cart.size(), 1u);
  EXPECT_EQ(d.app().cart[0].quantity, 2u);
  EXPECT_EQ(d.app().status, "Added Espresso");

  // A price changed in the menu leaves the line's unit price; adding raises the same line.
  MenuItem dearer = item(d, "Espresso");
  dearer.price_cents = 999;
  d.send(M::AddItemPressed{dearer});
  ASSERT_EQ(d.app().cart.size(), 1u);
  EXPECT_EQ(d.app().cart[0].quantity, 3u);
  EXPECT_EQ(d.app().cart[0].item.price_cents, 250);

  MenuItem off = item(d, "Croissant");
  off.status = MenuItemStatus::Inactive;
  d.send(M::AddItemPressed{off});
  EXPECT_EQ(d.app().status, "Croissant is inactive");
  EXPECT_EQ(d.app().cart.size(), 1u);

  add(d, "Croissant");
  increment_last_line(d.app());  // "+"
  EXPECT_EQ(d.app().cart[1].quantity, 2u);
  EXPECT_EQ(d.app().status, "Added Croissant");
  d.send(M::DecrementLinePressed{1});
  decrement_last_line(d.app());  // "−" at 1 removes the line
  ASSERT_EQ(d.app().cart.size(), 1u);
  EXPECT_EQ(d.app().cart[0].item.name, "Espresso");

  // Indexes beyond the cart are ignored.
  const App before = d.app();
  d.send(M::DecrementLinePressed{1});
  d.send(M::RemoveLinePressed{1});
  d.send(M::ModifyLinePressed{1});
  EXPECT_EQ(d.app(), before);

  d.send(M::ModifyLinePressed{0});
  EXPECT_EQ(d.app().modifiers_line, 0u);
  d.send(M::ModifiersChanged{"  no sugar, oat milk \t"});
  d.send(M::ModifiersSaved{});
  EXPECT_EQ(d.app().cart[0].modifiers, "no sugar, oat milk");
  EXPECT_FALSE(d.app().modifiers_line);
  EXPECT_EQ(d.app().modifiers_input, "");
  d.send(M::ModifyLinePressed{0});
  EXPECT_EQ(d.app().modifiers_input, "no sugar, oat milk");
  d.send(M::ModifiersChanged{"extra shot"});
  d.send(M::ModifiersCancelled{});
  EXPECT_EQ(d.app().cart[0].modifiers, "no sugar, oat milk");

  d.send(M::RemoveLinePressed{0});
  EXPECT_TRUE(d.app().cart.empty());
  const App empty = d.app();
  increment_last_line(d.app());
  decrement_last_line(d.app());
  EXPECT_EQ(d.app(), empty);

  add(d, "Espresso");
  d.send(M::DiscountChanged{"1.00"});
  d.send(M::PaymentMethodSelected{PaymentMethod::Card});
  d.send(M::ClearOrVoidPressed{});
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_EQ(d.app().discount_input, "");
  EXPECT_EQ(d.app().payment_method, PaymentMethod::Cash);
  EXPECT_EQ(d.app().status, "Draft order cleared");
}

TEST_F(OrdersTest, HoldResumeAndPayAHeldOrder) {
  Driver d = set_up_restaurant();
  // Holding an empty cart does nothing and shows nothing.
  expect_refused(d, M::HoldOrderPressed{}, d.app().status);

  d.send(M::TableSelected{3});
  add(d, "Beef Noodles");
  add(d, "Lemon Soda");
  d.send(M::DiscountChanged{"1.50"});
  d.send(M::HoldOrderPressed{});
  EXPECT_FALSE(d.app().busy);
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  const Order held = d.app().open_orders[0];
  EXPECT_EQ(d.app().status, fmt::format("Order #{} saved as Open", held.id));
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_EQ(d.app().discount_input, "");
  EXPECT_EQ(held.table_number, 3);
  auto table3 = std::ranges::find(d.app().tables, TableNumber{3}, &DiningTable::number);
  ASSERT_NE(table3, d.app().tables.end());
  EXPECT_EQ(table3->active_order_id, held.id);  // the tables were reloaded

  d.send(M::TableSelected{1});
  d.send(M::ServiceTypeSelected{ServiceType::Takeaway});
  d.send(M::ResumeOrderPressed{held.id});
  EXPECT_EQ(d.app().status, fmt::format("Resumed order #{} · Open", held.id));
  EXPECT_EQ(d.app().cart.size(), 2u);
  EXPECT_EQ(d.app().active_order_id, held.id);
  EXPECT_EQ(d.app().service_type, ServiceType::DineIn);
  EXPECT_EQ(d.app().selected_table, 3);
  EXPECT_EQ(d.app().discount_input, "1.50");
  EXPECT_EQ(d.app().tip_input, "");  // no tip: empty, not 0.00

  // One order at a time.
  d.send(M::ResumeOrderPressed{held.id});
  EXPECT_EQ(d.app().status, "Finish or hold the current order before resuming another");

  d.send(M::PaymentMethodSelected{PaymentMethod::Card});
  d.send(M::PayPressed{});
  EXPECT_TRUE(ended_with_print_then_tables(d));
  EXPECT_FALSE(d.app().busy);
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().active_order_id);
  EXPECT_TRUE(d.app().open_orders.empty());
  EXPECT_EQ(d.app().payment_method, PaymentMethod::Cash);
  EXPECT_EQ(d.app().service_type, ServiceType::DineIn);
  EXPECT_EQ(d.app().selected_table, 3);
  const int64_t sale = count("SELECT max(id) FROM sales");
  EXPECT_EQ(d.app().status,
            fmt::format("Sale #{} saved; printer: not configured (set POS_PRINTER_HOST); sale "
                        "remains safely stored",
                        sale));
  EXPECT_EQ(text(fmt::format("SELECT status FROM orders WHERE id = {}", held.id)), "paid");
  EXPECT_EQ(text(fmt::format("SELECT payment_method FROM sales WHERE id = {}", sale)), "card");
  EXPECT_EQ(count(fmt::format("SELECT discount_cents FROM sales WHERE id = {}", sale)), 150);
  EXPECT_EQ(count(fmt::format("SELECT count(*) FROM sale_items WHERE sale_id = {}", sale)), 2);

  // The order is gone from the list: resuming it again is refused.
  d.send(M::ResumeOrderPressed{held.id});
  EXPECT_EQ(d.app().status, "Order is no longer available");
}

TEST_F(OrdersTest, SendToKitchenThenUpdateTheKitchenOrder) {
  Driver d = set_up_restaurant();
  add(d, "Chicken Fried Rice");
  d.send(M::SendToKitchenPressed{});
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  const int64_t id = d.app().open_orders[0].id;
  EXPECT_EQ(d.app().status, fmt::format("Order #{} saved as In kitchen", id));

  d.send(M::ResumeOrderPressed{id});
  EXPECT_EQ(d.app().active_order_status, OrderStatus::SentToKitchen);
  add(d, "French Fries");
  d.send(M::SendToKitchenPressed{});
  EXPECT_EQ(d.app().status, fmt::format("Order #{} saved as In kitchen", id));
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  EXPECT_EQ(d.app().open_orders[0].lines.size(), 2u);
  EXPECT_EQ(count(fmt::format("SELECT count(*) FROM order_items WHERE order_id = {}", id)), 2);

  // Holding a resumed Ready order keeps it Ready.
  ASSERT_TRUE(set_order_status(db_path(), id, OrderStatus::Ready));
  d.send(M::OpenOrdersChanged{load_open_orders(db_path())});
  d.send(M::ResumeOrderPressed{id});
  EXPECT_EQ(d.app().active_order_status, OrderStatus::Ready);
  const auto task = d.send_only(M::HoldOrderPressed{});
  EXPECT_EQ(d.app().status, "Saving ready order…");
  EXPECT_FALSE(task.is_none());
}

TEST_F(OrdersTest, ACashSaleReachesThePrinterEmptiesTheCartAndReloadsTheTables) {
  Listener printer;
  ASSERT_TRUE(printer.ok());
  Driver d = set_up_restaurant("127.0.0.1", printer.port());
  add(d, "Espresso");
  add(d, "Croissant");
  d.send(M::TipChanged{"0.50"});
  d.send(M::PayPressed{});

  const int64_t sale = count("SELECT max(id) FROM sales");
  EXPECT_EQ(d.app().status, fmt::format("Sale #{} complete — receipt printed", sale));
  const auto bytes = next_received(printer, 2s);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->starts_with("\x1b@"));
  expect_all_in(*bytes, {fmt::format("Receipt #{}", sale), "Croissant", "\x1dV"});  // and the cut

  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_EQ(d.app().tip_input, "");
  EXPECT_EQ(d.app().payment_method, PaymentMethod::Cash);
  EXPECT_TRUE(ended_with_print_then_tables(d));
  EXPECT_FALSE(d.app().busy);
  EXPECT_EQ(text(fmt::format("SELECT payment_method FROM sales WHERE id = {}", sale)), "cash");
  EXPECT_EQ(count(fmt::format("SELECT tip_cents FROM sales WHERE id = {}", sale)), 50);
}

TEST_F(OrdersTest, APrinterThatRefusesLeavesTheSaleStored) {
  Listener closed({.family = AF_INET, .receive_buffer = 0, .listen = false});
  ASSERT_TRUE(closed.ok());
  Driver d = set_up_restaurant("127.0.0.1", closed.port());
  add(d, "Sandwich");
  d.send(M::PayPressed{});
  const int64_t sale = count("SELECT max(id) FROM sales");
  ASSERT_GT(sale, 0);
  EXPECT_EQ(d.app().status,
            fmt::format("Sale #{} saved; printer: IO error: Connection refused", sale));
  EXPECT_EQ(count(fmt::format("SELECT count(*) FROM sale_items WHERE sale_id = {}", sale)), 1);
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_TRUE(ended_with_print_then_tables(d));
}

// What the store refuses ends the work at once: the cart stays for another try, and its buttons
// answer again instead of showing the work under way.
TEST_F(OrdersTest, AnItemDeactivatedMeanwhileStopsThePaymentAndTheSave) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  const int64_t espresso = item(d, "Espresso").id;
  {
    auto c = open();
    ASSERT_TRUE(
        db::execute(c, "UPDATE menu_items SET status = 'inactive' WHERE id = ?", {espresso}));
  }
  struct Case {
    const char* button;
    std::string status;
  };
  for (const Case& c : {Case{"Pay & close order",
                             fmt::format("Checkout failed: menu item {} is inactive", espresso)},
                        Case{"Hold order", "Order save failed: Espresso is inactive"}}) {
    d.click(c.button);
    EXPECT_EQ(d.app().status, c.status);
    EXPECT_FALSE(d.app().busy) << c.button;
    EXPECT_EQ(d.app().cart.size(), 1u) << c.button;
    auto again = ui::find_button(d.main_view(), c.button);
    EXPECT_TRUE(again && again->press_message()) << c.button;
  }
  EXPECT_EQ(count("SELECT count(*) FROM orders"), 0);
}

// A text that does not read and an amount above the largest price each say which it is; one
// such tip would break every report.
TEST_F(OrdersTest, DiscountAndTipThatDoNotReadOrExceedTheCeilingStartNothing) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  const TypedAmounts cases[] = {
      {"abc", "", kUnreadableAmounts},
      {"-1", "", kUnreadableAmounts},
      {"1.234", "", kUnreadableAmounts},
      {"", "x", kUnreadableAmounts},
      {"", "-0.50", kUnreadableAmounts},
      {"100000.001", "", kUnreadableAmounts},
      {"", "92233720368547758.07", kAmountsAboveTheCeiling},
      {"", "92233720368547758.08", kAmountsAboveTheCeiling},
      {"", "100000.01", kAmountsAboveTheCeiling},
      {"100000.01", "", kAmountsAboveTheCeiling},
      {"1e6", "5", kAmountsAboveTheCeiling},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("discount '{}' tip '{}'", c.discount, c.tip));
    d.send(M::DiscountChanged{c.discount});
    d.send(M::TipChanged{c.tip});
    expect_refused(d, M::PayPressed{}, c.refused);
    expect_refused(d, M::HoldOrderPressed{}, c.refused);
    expect_refused(d, M::SendToKitchenPressed{}, c.refused);
  }
  EXPECT_EQ(d.app().cart.size(), 1u);
  EXPECT_EQ(count("SELECT count(*) FROM orders"), 0);
}

// While it is typed, a discount above the ceiling counts up to the subtotal, as any other
// discount does, rather than as no discount at all.
TEST_F(OrdersTest, ADiscountAboveTheCeilingShowsAsTheWholeSubtotalWhileTyped) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  d.send(M::DiscountChanged{"150000"});
  const OrderTotals shown = cart_totals(d.app());
  EXPECT_GT(shown.subtotal_cents, 0);
  EXPECT_EQ(shown.discount_cents, shown.subtotal_cents);
  d.send(M::DiscountChanged{"abc"});
  EXPECT_EQ(cart_totals(d.app()).discount_cents, 0);
}

// Totals that would not fit 64 bits stop the register before any task, whether the lines'
// subtotal overflows or the service charge on it does.
TEST_F(OrdersTest, TotalsTooLargeToStoreStartNothing) {
  Driver d = set_up_restaurant();
  MenuItem dear = item(d, "Espresso");
  dear.price_cents = INT64_MAX / 2 + 1;
  d.app().financial_settings.tax_rate_bps = 0;
  const struct {
    const char* name;
    uint32_t quantity;
    int64_t service_bps;
  } cases[] = {{"subtotal", 2, 0}, {"service charge", 1, 10000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d.app().cart = {OrderLine{.item = dear, .modifiers = {}, .quantity = c.quantity}};
    d.app().financial_settings.service_charge_bps = c.service_bps;
    for (Message press : {Message(M::PayPressed{}), Message(M::HoldOrderPressed{}),
                          Message(M::SendToKitchenPressed{})})
      expect_refused(d, press, "Order totals are out of range");
  }
  EXPECT_EQ(count("SELECT count(*) FROM orders"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 0);
}

// One program per data file: the staff member and the administrator take turns at the till.
TEST_F(OrdersTest, StaffDiscountLimitHoldsForStaffButNotForAnAdministrator) {
  (void)set_up_restaurant();
  add_staff("kham");
  const std::string approval = "Administrator approval is required above 20.00% discount";
  {
    Driver staff = signed_in_staff("kham");
    for (int i = 0; i < 4; ++i) add(staff, "Espresso");  // 10.00
    staff.send(M::DiscountChanged{"2.01"});
    expect_refused(staff, M::PayPressed{}, approval);
    expect_refused(staff, M::HoldOrderPressed{}, approval);
    staff.send(M::DiscountChanged{"2.00"});  // exactly the limit
    staff.send(M::PayPressed{});
    EXPECT_TRUE(staff.app().cart.empty()) << staff.app().status;
  }
  Driver admin = signed_in("admin", UserRole::Admin);
  for (int i = 0; i < 4; ++i) add(admin, "Espresso");
  admin.send(M::DiscountChanged{"2.01"});
  admin.send(M::PayPressed{});
  EXPECT_TRUE(admin.app().cart.empty()) << admin.app().status;
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 2);
  EXPECT_EQ(count("SELECT max(discount_cents) FROM sales"), 201);
}

TEST_F(OrdersTest, TheCartsOrderClosedElsewhereOrClearedByStaff) {
  (void)set_up_restaurant();
  add_staff("kham");
  int64_t id = 0;
  {
    Driver staff = signed_in_staff("kham");
    add(staff, "Caesar Salad");
    staff.send(M::HoldOrderPressed{});
    id = staff.app().open_orders.at(0).id;
    staff.send(M::ResumeOrderPressed{id});

    // Staff cannot clear a saved order; an administrator gets the void dialog.
    expect_refused(staff, M::ClearOrVoidPressed{},
                   "Administrator authorization is required to void an order");
    EXPECT_EQ(staff.app().cart.size(), 1u);
  }
  {
    Driver admin = signed_in("admin", UserRole::Admin);
    admin.send(M::ResumeOrderPressed{id});
    admin.send(M::ClearOrVoidPressed{});
    EXPECT_EQ(admin.app().void_dialog_order_id, id);
    EXPECT_EQ(admin.app().cart.size(), 1u);
  }

  // Closed by another operation while the cart holds it: the refreshed list no longer does.
  Driver staff = signed_in_staff("kham");
  staff.send(M::ResumeOrderPressed{id});
  ASSERT_EQ(staff.app().active_order_id, id);
  ASSERT_TRUE(set_order_status(db_path(), id, OrderStatus::Cancelled));
  staff.send(M::OpenOrdersChanged{load_open_orders(db_path())});
  EXPECT_EQ(staff.app().status, "Order closed");
  EXPECT_TRUE(staff.app().cart.empty());
  EXPECT_FALSE(staff.app().active_order_id);
  EXPECT_TRUE(std::holds_alternative<M::TablesLoaded>(staff.handled().back()));

  // A failed load keeps the list and still reloads the tables.
  staff.send(M::OpenOrdersLoaded{tl::unexpected(std::string("disk I/O error"))});
  EXPECT_EQ(staff.app().status, "Order error: disk I/O error");
  EXPECT_TRUE(std::holds_alternative<M::TablesLoaded>(staff.handled().back()));
}

}  // namespace
