#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "../output/listener.h"
#include "app/auth/update_auth.h"
#include "app/orders/update_open_orders.h"
#include "database/open_orders.h"
#include "orders_fixture.h"
#include "util/money.h"

namespace {

using namespace std::chrono_literals;

class OpenOrdersTest : public OrdersTest {
 protected:
  // A dine-in order held on that table with one of each item; the cart is left empty.
  int64_t hold_on_table(Driver& d, TableNumber table, std::initializer_list<const char*> items) {
    d.send(M::ServiceTypeSelected{ServiceType::DineIn});
    d.send(M::TableSelected{table});
    for (const char* name : items) add(d, name);
    d.send(M::HoldOrderPressed{});
    EXPECT_TRUE(d.app().cart.empty()) << d.app().status;
    return d.app().open_orders.empty() ? 0 : d.app().open_orders.front().id;
  }
  // The order held and loaded back into the cart.
  int64_t resumed_on_table(Driver& d, TableNumber table, std::initializer_list<const char*> items) {
    const int64_t id = hold_on_table(d, table, items);
    d.send(M::ResumeOrderPressed{id});
    EXPECT_EQ(d.app().active_order_id, id);
    return id;
  }
  // A saved order's lines come back by item name, so a test finds its line by name.
  static size_t line(const Driver& d, const std::string& name) {
    const auto& cart = const_cast<Driver&>(d).app().cart;
    auto it = std::ranges::find(cart, name, [](const OrderLine& l) { return l.item.name; });
    EXPECT_NE(it, cart.end()) << name;
    return static_cast<size_t>(it - cart.begin());
  }
  std::string order_status(int64_t id) {
    return text(fmt::format("SELECT status FROM orders WHERE id = {}", id));
  }
  static bool last_handled_is_tables(const Driver& d) {
    return std::holds_alternative<M::TablesLoaded>(d.handled().back());
  }

  using Lines = std::vector<std::string>;
  // Every item rung up on the order, in its sales and still on it: "name xquantity" by name.
  Lines accounted(int64_t order_id) {
    auto c = open();
    auto lines = db::query_all(
        c,
        "SELECT m.name || ' x' || SUM(q) AS line FROM (SELECT menu_item_id AS item, quantity AS "
        "q FROM order_items WHERE order_id = ? UNION ALL SELECT si.menu_item_id, si.quantity "
        "FROM sale_items si JOIN sales s ON s.id = si.sale_id WHERE s.order_id = ?) JOIN "
        "menu_items m ON m.id = item GROUP BY item ORDER BY m.name",
        {order_id, order_id}, [](const db::Row& r) { return r.get<std::string>("line"); });
    EXPECT_TRUE(lines) << lines.error();
    return lines.value_or(Lines{});
  }
  static Lines names_and_quantities(const std::vector<OrderLine>& cart) {
    Lines out;
    for (const OrderLine& l : cart) out.push_back(fmt::format("{} x{}", l.item.name, l.quantity));
    std::ranges::sort(out);
    return out;
  }
};

// Until the list arrives the strip says it is coming, not that there is none; the menu answers
// meanwhile.
TEST_F(OpenOrdersTest, WhileTheOpenOrdersLoadTheStripSaysTheyAreLoading) {
  {
    Driver first = set_up_restaurant();
    hold_on_table(first, 2, {"Espresso"});
  }
  Driver d = start();
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{kPassword});
  d.hold_replies();
  d.send(M::SignInSubmitted{});
  d.deliver_from<M::SignInSubmitted>();
  ASSERT_TRUE(d.app().current_user) << failure_text(d.app().auth_error);
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "Loading orders…"));
  EXPECT_FALSE(ui::find_by_text(d.main_view(), "No held or active orders"));
  add(d, "Croissant");
  EXPECT_EQ(d.app().cart.size(), 1u);

  d.deliver_from<M::SignInDone>();
  EXPECT_FALSE(ui::find_by_text(d.main_view(), "Loading orders…"));
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "Active orders:"));
}

TEST_F(OpenOrdersTest, MergeAndMoveAreRefusedWithACartOrWhileBusy) {
  Driver d = set_up_restaurant();
  const int64_t first = hold_on_table(d, 1, {"Espresso"});
  const int64_t second = hold_on_table(d, 2, {"Croissant"});
  const std::string merge_refused = "Hold the current cart before merging table orders";
  const std::string move_refused = "Hold the current cart before moving a table order";

  add(d, "Sandwich");
  expect_refused(d, M::MergeIntoPressed{second, first}, merge_refused);
  expect_refused(d, M::MoveToTableSelected{first, 5}, move_refused);

  d.send(M::RemoveLinePressed{0});
  d.app().busy = true;
  const size_t before = d.handled().size();
  for (Message m :
       {Message(M::MergeIntoPressed{second, first}), Message(M::MoveToTableSelected{first, 5})}) {
    d.send(m);
  }
  EXPECT_EQ(d.handled().size(), before + 2);  // nothing started
  EXPECT_EQ(d.app().status, move_refused);
  EXPECT_TRUE(d.app().busy);
  d.app().busy = false;
  EXPECT_EQ(order_status(second), "open");
  EXPECT_EQ(count(fmt::format("SELECT table_number FROM orders WHERE id = {}", first)), 1);
}

TEST_F(OpenOrdersTest, MergeThenMoveChangeTheOrdersAndReloadTheTables) {
  Driver d = set_up_restaurant();
  const int64_t first = hold_on_table(d, 1, {"Espresso"});
  const int64_t second = hold_on_table(d, 2, {"Espresso", "Croissant"});

  d.send(M::MergeSourceSelected{second});
  EXPECT_EQ(d.app().merge_source_order_id, second);
  d.hold_replies();
  d.send(M::MergeIntoPressed{second, first});
  EXPECT_EQ(d.app().status, fmt::format("Merging order #{} into #{}…", second, first));
  EXPECT_TRUE(d.app().busy);
  ASSERT_EQ(d.held(), 1u);
  d.hold_replies(false);
  d.deliver_all();
  EXPECT_EQ(d.app().status, "Orders refreshed");
  EXPECT_FALSE(d.app().busy);
  EXPECT_FALSE(d.app().merge_source_order_id);
  ASSERT_EQ(d.app().open_orders.size(), 1u);
  EXPECT_EQ(d.app().open_orders[0].id, first);
  EXPECT_EQ(order_status(second), "cancelled");
  EXPECT_EQ(count(fmt::format("SELECT quantity FROM order_items WHERE order_id = {} AND "
                              "menu_item_id = 1",
                              first)),
            2);
  EXPECT_TRUE(last_handled_is_tables(d));

  d.send(M::MoveOrderPressed{first});
  EXPECT_EQ(d.app().move_source_order_id, first);
  d.send(M::MoveCancelled{});
  EXPECT_FALSE(d.app().move_source_order_id);
  d.send(M::MoveOrderPressed{first});
  d.hold_replies();
  d.send(M::MoveToTableSelected{first, 5});
  EXPECT_EQ(d.app().status, fmt::format("Moving order #{} to table 5…", first));
  ASSERT_EQ(d.held(), 1u);
  d.hold_replies(false);
  d.deliver_all();
  EXPECT_EQ(d.app().status, "Orders refreshed");
  EXPECT_FALSE(d.app().move_source_order_id);
  EXPECT_EQ(d.app().open_orders.at(0).table_number, 5);
  auto table5 = std::ranges::find(d.app().tables, TableNumber{5}, &DiningTable::number);
  ASSERT_NE(table5, d.app().tables.end());
  EXPECT_EQ(table5->active_order_id, first);
  EXPECT_FALSE(d.app().busy);

  // The store's refusals reach the status line, and the tables still follow.
  d.send(M::MoveToTableSelected{first, 5});
  EXPECT_EQ(d.app().status, "Order error: Choose a different table to move to");
  EXPECT_TRUE(last_handled_is_tables(d));
  d.send(M::MergeIntoPressed{first, first});
  EXPECT_EQ(d.app().status, "Order error: Choose two different orders to merge");
  EXPECT_FALSE(d.app().busy);
}

// A merge or move choice names an open order; once that order is paid, split to nothing or
// voided, no card may offer it any more.
TEST_F(OpenOrdersTest, AChoiceGoesWithItsSourceOrder) {
  struct Ending {
    const char* name;
    void (*end)(Driver&, int64_t source);
    const char* status;
  };
  const Ending endings[] = {
      {"paid",
       [](Driver& d, int64_t source) {
         d.send(M::ResumeOrderPressed{source});
         d.send(M::PayPressed{});
       },
       "paid"},
      {"split to nothing",
       [](Driver& d, int64_t source) {
         d.send(M::ResumeOrderPressed{source});
         d.send(M::SplitBillPressed{});
         d.send(M::SplitQuantityChanged{0, 1});
         d.send(M::SplitChargePressed{});
       },
       "paid"},
      {"voided",
       [](Driver& d, int64_t source) {
         d.send(M::VoidOrderPressed{source});
         d.send(M::VoidReasonChanged{"walked out"});
         d.send(M::VoidConfirmed{});
       },
       "cancelled"},
  };
  Driver d = set_up_restaurant();
  for (const Ending& e : endings) {
    for (const bool merge : {true, false}) {
      SCOPED_TRACE(std::string(e.name) + (merge ? ", merge" : ", move"));
      d.send(M::ServiceTypeSelected{ServiceType::Takeaway});
      for (const char* name : {"Espresso", "Lemon Soda"}) {
        add(d, name);
        d.send(M::HoldOrderPressed{});
      }
      const int64_t source = hold_on_table(d, 3, {"Croissant"});
      const size_t others = d.app().open_orders.size() - 1;
      if (merge)
        d.send(M::MergeSourceSelected{source});
      else
        d.send(M::MoveOrderPressed{source});
      ASSERT_TRUE(d.app().merge_source_order_id || d.app().move_source_order_id);

      e.end(d, source);
      EXPECT_EQ(order_status(source), e.status);
      EXPECT_EQ(d.app().open_orders.size(), others);
      EXPECT_FALSE(d.app().merge_source_order_id);
      EXPECT_FALSE(d.app().move_source_order_id);
      const auto view = d.main_view();
      EXPECT_FALSE(ui::find_button(view, fmt::format("Merge #{} · Merge here", source)));
      EXPECT_FALSE(ui::find_by_text(view, fmt::format("Move #{} Move order to table:", source)));
    }
  }
}

TEST_F(OpenOrdersTest, NobodySignedInMayNotMergeOrMove) {
  Driver d = set_up_restaurant();
  const int64_t first = hold_on_table(d, 1, {"Espresso"});
  const int64_t second = hold_on_table(d, 2, {"Croissant"});
  d.app().current_user.reset();
  expect_refused(d, M::MergeIntoPressed{second, first},
                 fmt::format("Merging order #{} into #{}…", second, first));
  expect_refused(d, M::MoveToTableSelected{first, 5},
                 fmt::format("Moving order #{} to table 5…", first));
  EXPECT_EQ(order_status(second), "open");
}

TEST_F(OpenOrdersTest, KitchenStatusChangesWithoutLookingAtTheCart) {
  Driver d = set_up_restaurant();
  const int64_t id = hold_on_table(d, 3, {"Beef Noodles"});
  add(d, "Espresso");  // a cart in progress does not stop the kitchen
  d.app().current_user.reset();
  d.send(M::SetOrderStatusPressed{id, OrderStatus::Ready});
  EXPECT_EQ(order_status(id), "ready");
  EXPECT_EQ(d.app().open_orders.at(0).status, OrderStatus::Ready);
  EXPECT_EQ(d.app().status, "Orders refreshed");
  EXPECT_TRUE(last_handled_is_tables(d));
  EXPECT_EQ(d.app().cart.size(), 1u);

  // While a task runs the press is dropped, not queued.
  d.app().busy = true;
  const size_t before = d.handled().size();
  d.send(M::SetOrderStatusPressed{id, OrderStatus::Billing});
  EXPECT_EQ(d.handled().size(), before + 1);
  EXPECT_EQ(order_status(id), "ready");
}

TEST_F(OpenOrdersTest, VoidNeedsAnAdministratorAndAReason) {
  Driver admin = set_up_restaurant();
  add_staff("kham");
  Driver staff = signed_in_staff("kham");
  const int64_t id = hold_on_table(admin, 4, {"Cheesecake"});

  const std::string refused = "Administrator authorization is required to void an order";
  expect_refused(staff, M::VoidOrderPressed{id}, refused);
  EXPECT_FALSE(staff.app().void_dialog_order_id);
  staff.app().void_dialog_order_id = id;  // even with the dialog somehow open
  staff.send(M::VoidReasonChanged{"spilled"});
  staff.send(M::VoidConfirmed{});
  EXPECT_EQ(order_status(id), "open");

  admin.app().void_reason_input = "left over";
  admin.app().void_error = "old error";
  admin.send(M::VoidOrderPressed{id});
  EXPECT_EQ(admin.app().void_dialog_order_id, id);
  EXPECT_EQ(admin.app().void_reason_input, "");
  EXPECT_FALSE(admin.app().void_error);

  for (const char* blank : {"", "   ", "\t\u00a0"}) {
    admin.send(M::VoidReasonChanged{blank});
    const size_t before = admin.handled().size();
    admin.send(M::VoidConfirmed{});
    EXPECT_EQ(admin.handled().size(), before + 1) << blank;
    EXPECT_EQ(admin.app().void_error, "Enter a reason for this void") << blank;
  }
  admin.send(M::VoidReasonChanged{"guest left"});
  EXPECT_FALSE(admin.app().void_error);

  EXPECT_EQ(order_status(id), "open");
}

TEST_F(OpenOrdersTest, VoidingTheCartsOrderEmptiesTheCartAndAnotherLeavesIt) {
  Driver d = set_up_restaurant();
  const int64_t other = hold_on_table(d, 1, {"Espresso"});
  const int64_t in_cart = resumed_on_table(d, 2, {"Sandwich"});

  d.send(M::VoidOrderPressed{other});
  d.send(M::VoidReasonChanged{"  duplicate ticket "});
  d.send(M::VoidConfirmed{});
  EXPECT_FALSE(d.app().void_dialog_order_id);
  EXPECT_EQ(order_status(other), "cancelled");
  EXPECT_EQ(text(fmt::format("SELECT cancellation_reason FROM orders WHERE id = {}", other)),
            "duplicate ticket");
  EXPECT_EQ(d.app().active_order_id, in_cart);
  EXPECT_EQ(d.app().cart.size(), 1u);
  EXPECT_TRUE(last_handled_is_tables(d));

  d.send(M::ClearOrVoidPressed{});  // "Void order" on the cart's saved order
  ASSERT_EQ(d.app().void_dialog_order_id, in_cart);
  d.send(M::VoidReasonChanged{"customer cancelled"});
  d.send(M::VoidConfirmed{});
  EXPECT_EQ(d.app().status, "Order voided");
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().active_order_id);
  EXPECT_TRUE(d.app().open_orders.empty());
  EXPECT_FALSE(d.app().busy);
  EXPECT_TRUE(last_handled_is_tables(d));

  // An order closed meanwhile: the store's text stays in the open dialog.
  d.send(M::VoidOrderPressed{in_cart});
  d.send(M::VoidReasonChanged{"again"});
  d.send(M::VoidConfirmed{});
  EXPECT_EQ(d.app().void_dialog_order_id, in_cart);
  EXPECT_EQ(d.app().void_error, "Order is no longer available to void");
  EXPECT_EQ(d.app().void_reason_input, "again");
  EXPECT_FALSE(d.app().busy);
}

// The void of one order answers while the dialog shows another: that dialog stays open with
// what was typed into it and no error, whether the void went through or the store refused it.
TEST_F(OpenOrdersTest, AVoidsAnswerLeavesTheDialogOfAnotherOrder) {
  Driver d = set_up_restaurant();
  TableNumber table = 1;
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "voided");
    const int64_t a = hold_on_table(d, table++, {"Espresso"});
    const int64_t b = hold_on_table(d, table++, {"Croissant"});
    d.send(M::VoidOrderPressed{a});
    d.send(M::VoidReasonChanged{"wrong table"});
    d.hold_replies();
    d.send(M::VoidConfirmed{});
    if (refused) {
      ASSERT_TRUE(set_order_status(db_path(), a, OrderStatus::Cancelled));
    }
    d.send(M::VoidOrderPressed{b});
    d.send(M::VoidReasonChanged{"typed for the other"});
    d.hold_replies(false);
    d.deliver_all();
    EXPECT_EQ(d.app().void_dialog_order_id, b);
    EXPECT_EQ(d.app().void_reason_input, "typed for the other");
    EXPECT_FALSE(d.app().void_error);
    EXPECT_EQ(order_status(a), "cancelled");
    EXPECT_EQ(order_status(b), "open");
    EXPECT_FALSE(d.app().busy);
    d.send(M::VoidDialogCancelled{});
  }
}

TEST_F(OpenOrdersTest, RefundAmountsAreCheckedBeforeTheStore) {
  Driver d = set_up_restaurant();
  for (int i = 0; i < 5; ++i) add(d, "Espresso");  // 12.50
  d.send(M::PayPressed{});
  const int64_t sale = count("SELECT max(id) FROM sales");
  ASSERT_EQ(count(fmt::format("SELECT total_cents FROM sales WHERE id = {}", sale)), 1250);

  // A first refund of 2.50 goes through and reloads the report.
  d.send(M::RefundPressed{sale, 1250, 0});
  EXPECT_EQ(d.app().refund_dialog->amount_text, "12.50");
  d.send(M::RefundAmountChanged{"2.50"});
  d.send(M::RefundReasonChanged{"cold coffee"});
  d.send(M::RefundMethodSelected{PaymentMethod::Card});
  d.send(M::RefundConfirmed{});
  EXPECT_EQ(d.app().status, "Refund recorded");
  EXPECT_FALSE(d.app().refund_dialog);
  EXPECT_TRUE(std::holds_alternative<M::ReportLoaded>(d.handled().back()));
  EXPECT_TRUE(d.app().report.has_value());
  EXPECT_EQ(text("SELECT method FROM refunds"), "card");

  d.send(M::RefundPressed{sale, 1250, 250});
  ASSERT_TRUE(d.app().refund_dialog);
  EXPECT_EQ(d.app().refund_dialog->amount_text, "10.00");
  EXPECT_EQ(d.app().refund_dialog->method, PaymentMethod::Cash);
  d.send(M::RefundReasonChanged{"wrong order"});

  struct Case {
    const char* amount;
    const char* error;
  };
  for (const Case& c : {
           Case{"10.01", "Refund cannot exceed $10.00"},
           Case{"1.005", "Enter a positive refund amount"},
           Case{"-1", "Enter a positive refund amount"},
           Case{"abc", "Enter a positive refund amount"},
           Case{" 1.00", "Enter a positive refund amount"},  // read as typed, not trimmed
           Case{"99999999999999999999", "Refund amount is too large"},
           Case{"0", "Refund amount must be greater than zero"},  // the store's own refusal
       }) {
    d.send(M::RefundAmountChanged{c.amount});
    EXPECT_FALSE(d.app().refund_dialog->error);
    d.send(M::RefundConfirmed{});
    ASSERT_TRUE(d.app().refund_dialog) << c.amount;
    EXPECT_EQ(d.app().refund_dialog->error, c.error) << c.amount;
    EXPECT_EQ(d.app().refund_dialog->amount_text, c.amount);
    EXPECT_FALSE(d.app().busy);
  }
  EXPECT_EQ(count("SELECT count(*) FROM refunds"), 1);

  d.send(M::RefundAmountChanged{"10.00"});
  d.send(M::RefundConfirmed{});
  EXPECT_EQ(d.app().status, "Refund recorded");
  EXPECT_EQ(count("SELECT sum(amount_cents) FROM refunds"), 1250);
}

TEST_F(OpenOrdersTest, RefundDialogIsTheAdministratorsAlone) {
  Driver admin = set_up_restaurant();
  add_staff("kham");
  Driver staff = signed_in_staff("kham");
  const App before = staff.app();
  staff.send(M::RefundPressed{1, 1000, 0});
  EXPECT_EQ(staff.app(), before);

  // Edits without a dialog do nothing.
  const App closed = admin.app();
  admin.send(M::RefundAmountChanged{"1.00"});
  admin.send(M::RefundReasonChanged{"x"});
  admin.send(M::RefundMethodSelected{PaymentMethod::Other});
  admin.send(M::RefundConfirmed{});
  EXPECT_EQ(admin.app(), closed);
}

// A dialog is not closed under a task it started; once idle, cancel closes it.
TEST_F(OpenOrdersTest, CancelWaitsWhileATaskRuns) {
  Driver d = set_up_restaurant();
  const int64_t id = resumed_on_table(d, 1, {"Espresso"});
  struct Case {
    const char* name;
    Message open;
    Message cancel;
    bool (*is_open)(const App&);
  };
  for (const Case& c : {
           Case{"void", M::VoidOrderPressed{id}, M::VoidDialogCancelled{},
                [](const App& a) { return a.void_dialog_order_id.has_value(); }},
           Case{"refund", M::RefundPressed{1, 1000, 0}, M::RefundDialogCancelled{},
                [](const App& a) { return a.refund_dialog.has_value(); }},
           Case{"split", M::SplitBillPressed{}, M::SplitDialogCancelled{},
                [](const App& a) { return a.split_dialog.has_value(); }},
       }) {
    d.send(c.open);
    ASSERT_TRUE(c.is_open(d.app())) << c.name;
    d.app().busy = true;
    d.send(c.cancel);
    EXPECT_TRUE(c.is_open(d.app())) << c.name;
    d.app().busy = false;
    d.send(c.cancel);
    EXPECT_FALSE(c.is_open(d.app())) << c.name;
  }
  d.send(M::VoidOrderPressed{id});
  d.send(M::VoidReasonChanged{"typed"});
  d.send(M::VoidDialogCancelled{});
  EXPECT_EQ(d.app().void_reason_input, "");  // a cancelled reason is not offered again
}

TEST_F(OpenOrdersTest, SplitDialogOpensOnlyOnASavedOrderAndCapsItsQuantities) {
  Driver d = set_up_restaurant();
  add(d, "Espresso");
  expect_refused(d, M::SplitBillPressed{}, "Hold or send the order before splitting the bill");
  EXPECT_FALSE(d.app().split_dialog);
  d.send(M::RemoveLinePressed{0});
  const App empty = d.app();
  d.send(M::SplitBillPressed{});  // an empty cart: nothing at all
  EXPECT_EQ(d.app(), empty);

  resumed_on_table(d, 1, {"Espresso", "Espresso", "Espresso", "Croissant"});
  d.send(M::SplitBillPressed{});
  ASSERT_TRUE(d.app().split_dialog);
  EXPECT_EQ(d.app().split_dialog->quantities, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(d.app().split_dialog->method, PaymentMethod::Cash);

  d.send(M::SplitChargePressed{});
  EXPECT_EQ(d.app().split_dialog->error, "Select at least one item quantity to split off");
  const size_t espresso = line(d, "Espresso");
  const size_t croissant = line(d, "Croissant");
  d.send(M::SplitQuantityChanged{espresso, 5});  // of 3
  EXPECT_EQ(d.app().split_dialog->quantities[espresso], 3u);
  EXPECT_FALSE(d.app().split_dialog->error);
  d.send(M::SplitQuantityChanged{croissant, 1});
  d.send(M::SplitQuantityChanged{croissant, 0});
  const std::vector<uint32_t> chosen = d.app().split_dialog->quantities;
  EXPECT_EQ(chosen[espresso], 3u);
  EXPECT_EQ(chosen[croissant], 0u);

  const TypedAmounts refusals[] = {
      {"abc", "", kUnreadableAmounts},
      {"", "-1", kUnreadableAmounts},
      {"0.001", "", kUnreadableAmounts},
      {"", "92233720368547758.07", kAmountsAboveTheCeiling},
      {"", "100000.01", kAmountsAboveTheCeiling},
      {"100000.01", "", kAmountsAboveTheCeiling},
  };
  for (const auto& r : refusals) {
    d.send(M::SplitDiscountChanged{r.discount});
    d.send(M::SplitTipChanged{r.tip});
    d.send(M::SplitChargePressed{});
    EXPECT_EQ(d.app().split_dialog->error, r.refused) << r.discount << " " << r.tip;
  }

  // A line added after the dialog opened has no quantity to choose; past the cart nothing.
  add(d, "Lemon Soda");
  d.send(M::SplitQuantityChanged{2, 1});
  d.send(M::SplitQuantityChanged{9, 1});
  EXPECT_EQ(d.app().split_dialog->quantities, chosen);
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 0);
}

TEST_F(OpenOrdersTest, AStaffSplitDiscountAboveTheLimitNeedsApproval) {
  set_up_restaurant();
  add_staff("kham");
  Driver d = signed_in_staff("kham");
  resumed_on_table(d, 1, {"Espresso", "Espresso", "Espresso", "Espresso", "Croissant"});
  d.send(M::SplitBillPressed{});
  d.send(M::SplitQuantityChanged{line(d, "Espresso"), 4});  // 10.00, with the limit at 20.00%
  d.send(M::SplitDiscountChanged{"2.01"});
  d.send(M::SplitChargePressed{});
  EXPECT_EQ(d.app().split_dialog->error,
            "Administrator approval is required above 20.00% discount");
  EXPECT_EQ(count("SELECT count(*) FROM sales"), 0);

  d.send(M::SplitDiscountChanged{"2.00"});
  d.send(M::SplitChargePressed{});
  EXPECT_FALSE(d.app().split_dialog);
  EXPECT_EQ(count("SELECT discount_cents FROM sales"), 200);
}

// A cart changed since its order was resumed is not what the store would split: the split
// would take the chosen part off the stored order, and what was rung up since would be charged
// to no one. Both presses refuse until the changes are saved; then the split goes ahead and
// every item is in a sale or still on the order.
TEST_F(OpenOrdersTest, ASplitWaitsUntilTheCartsChangesAreSaved) {
  const std::string refused =
      "Hold or send the order to save its changes before splitting the bill";
  struct Case {
    const char* name;
    void (*change)(Driver&);
    bool dialog_stays;  // a line removed closes the dialog, whose lines moved
  };
  const Case cases[] = {
      {"quantity raised",
       [](Driver& d) {
         for (int i = 0; i < 2; ++i)
           d.send(M::AddItemPressed{d.app().cart[line(d, "Croissant")].item});
       },
       true},
      {"line added", [](Driver& d) { add(d, "Lemon Soda"); }, true},
      {"modifier changed",
       [](Driver& d) {
         d.send(M::ModifyLinePressed{line(d, "Croissant")});
         d.send(M::ModifiersChanged{"warmed"});
         d.send(M::ModifiersSaved{});
       },
       true},
      {"line removed", [](Driver& d) { d.send(M::RemoveLinePressed{line(d, "Espresso")}); }, false},
  };
  Driver d = set_up_restaurant();
  d.send(M::ServiceTypeSelected{ServiceType::Takeaway});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    add(d, "Croissant");
    add(d, "Espresso");
    d.send(M::HoldOrderPressed{});
    const int64_t id = d.app().open_orders.front().id;
    d.send(M::ResumeOrderPressed{id});

    d.send(M::SplitBillPressed{});
    d.send(M::SplitQuantityChanged{line(d, "Croissant"), 1});
    c.change(d);
    const std::vector<OrderLine> cart = d.app().cart;
    ASSERT_EQ(d.app().split_dialog.has_value(), c.dialog_stays);
    if (c.dialog_stays) {
      const SplitDialog dialog = *d.app().split_dialog;
      expect_refused(d, M::SplitChargePressed{}, refused);
      EXPECT_EQ(d.app().split_dialog, dialog);
      d.send(M::SplitDialogCancelled{});
    }
    expect_refused(d, M::SplitBillPressed{}, refused);
    EXPECT_FALSE(d.app().split_dialog);
    EXPECT_EQ(d.app().cart, cart);
    EXPECT_EQ(count(fmt::format("SELECT count(*) FROM sales WHERE order_id = {}", id)), 0);
    EXPECT_EQ(accounted(id), (Lines{"Croissant x1", "Espresso x1"}));

    // Saved, the order is what the cart shows, and the split charges part of it.
    d.send(M::HoldOrderPressed{});
    d.send(M::ResumeOrderPressed{id});
    d.send(M::SplitBillPressed{});
    ASSERT_TRUE(d.app().split_dialog);
    d.send(M::SplitQuantityChanged{line(d, "Croissant"), 1});
    d.send(M::SplitChargePressed{});
    EXPECT_EQ(count(fmt::format("SELECT count(*) FROM sales WHERE order_id = {}", id)), 1);
    EXPECT_EQ(accounted(id), names_and_quantities(cart));
    d.send(M::HoldOrderPressed{});  // what is left of it, if anything
    EXPECT_TRUE(d.app().cart.empty());
  }
}

TEST_F(OpenOrdersTest, SplittingPartLeavesTheRestInTheCart) {
  Driver d = set_up_restaurant();
  const int64_t id = resumed_on_table(d, 6, {"Espresso", "Espresso", "Espresso", "Croissant"});
  d.send(M::DiscountChanged{"1.00"});
  d.send(M::HoldOrderPressed{});
  d.send(M::ResumeOrderPressed{id});
  EXPECT_EQ(d.app().discount_input, "1.00");

  d.send(M::SplitBillPressed{});
  d.send(M::SplitQuantityChanged{line(d, "Espresso"), 1});
  d.send(M::SplitTipChanged{"0.50"});
  d.send(M::SplitMethodSelected{PaymentMethod::Card});
  d.hold_replies();
  d.send(M::SplitChargePressed{});
  EXPECT_EQ(d.app().status, "Saving split sale locally…");
  EXPECT_TRUE(d.app().busy);
  ASSERT_EQ(d.held(), 1u);
  d.hold_replies(false);
  d.deliver_all();

  const int64_t sale = count("SELECT max(id) FROM sales");
  EXPECT_FALSE(d.app().split_dialog);
  EXPECT_EQ(d.app().active_order_id, id);
  ASSERT_EQ(d.app().cart.size(), 2u);
  EXPECT_EQ(d.app().cart[line(d, "Espresso")].quantity, 2u);
  EXPECT_EQ(d.app().discount_input, "");  // the rest carries no discount or tip
  EXPECT_EQ(d.app().tip_input, "");
  EXPECT_EQ(d.app().service_type, ServiceType::DineIn);
  EXPECT_EQ(d.app().selected_table, 6);
  EXPECT_EQ(text(fmt::format("SELECT payment_method FROM sales WHERE id = {}", sale)), "card");
  // One espresso of 2.50, the order's discount of 1.00 carried onto this check, and the tip.
  EXPECT_EQ(count(fmt::format("SELECT total_cents FROM sales WHERE id = {}", sale)), 200);
  EXPECT_EQ(count(fmt::format("SELECT table_number FROM sales WHERE id = {}", sale)), 6);
  EXPECT_EQ(order_status(id), "open");
  EXPECT_EQ(d.app().status,
            fmt::format("Sale #{} saved; printer: not configured (set POS_PRINTER_HOST); sale "
                        "remains safely stored",
                        sale));
  EXPECT_TRUE(ended_with_print_then_tables(d));
  EXPECT_FALSE(d.app().busy);

  // The store refuses what the order no longer holds; the dialog keeps the choices.
  d.send(M::SplitBillPressed{});
  d.send(M::SplitQuantityChanged{line(d, "Espresso"), 2});
  ASSERT_TRUE(set_order_status(db_path(), id, OrderStatus::Cancelled));
  d.send(M::SplitChargePressed{});
  ASSERT_TRUE(d.app().split_dialog);
  EXPECT_EQ(d.app().split_dialog->error, "Order is no longer active");
  EXPECT_EQ(d.app().split_dialog->quantities[line(d, "Espresso")], 2u);
  EXPECT_FALSE(d.app().busy);
}

// What the cashier typed in the cart is on the check split off first, in the dialog's own boxes,
// and the check is charged exactly what the dialog shows; the rest of the order then carries
// none of it, so nothing is given twice and the guests see what is left.
TEST_F(OpenOrdersTest, ASplitCarriesTheCartsDiscountAndTipAndChargesWhatTheDialogShows) {
  struct Case {
    const char* name;
    const char* cart_discount;
    const char* cart_tip;
    std::optional<std::pair<const char*, const char*>> typed_in_dialog;
    const char* picked;
  };
  const Case cases[] = {
      {"the cart's discount and tip", "1.00", "2.00", std::nullopt, "Espresso"},
      {"a discount above the part counts up to it", "500.00", "", std::nullopt, "Espresso"},
      {"changed in the dialog", "1.00", "2.00", std::pair{"", "0.50"}, "Croissant"},
      {"nothing typed", "", "", std::nullopt, "Croissant"},
  };
  Driver d = set_up_restaurant();
  TableNumber table = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t id = resumed_on_table(d, table++, {"Espresso", "Espresso", "Croissant"});
    d.send(M::DiscountChanged{c.cart_discount});
    d.send(M::TipChanged{c.cart_tip});
    d.send(M::SplitBillPressed{});
    ASSERT_TRUE(d.app().split_dialog);
    EXPECT_EQ(d.app().split_dialog->discount_text, c.cart_discount);
    EXPECT_EQ(d.app().split_dialog->tip_text, c.cart_tip);
    if (c.typed_in_dialog) {
      d.send(M::SplitDiscountChanged{c.typed_in_dialog->first});
      d.send(M::SplitTipChanged{c.typed_in_dialog->second});
    }
    d.send(M::SplitQuantityChanged{line(d, c.picked), 1});

    std::string shown_total, shown_amounts;
    for (const std::string& t : ui::texts(d.main_view())) {
      if (t.starts_with("Split total: "))
        shown_total = t.substr(std::string("Split total: ").size());
      if (t.starts_with("discount -")) shown_amounts = t;
    }
    d.send(M::SplitChargePressed{});
    ASSERT_FALSE(d.app().split_dialog) << d.app().split_dialog->error.value_or("");
    const std::string sale = "FROM sales WHERE id = (SELECT max(id) FROM sales)";
    EXPECT_EQ(shown_total, format_money(count("SELECT total_cents " + sale)));
    EXPECT_EQ(shown_amounts, fmt::format("discount -{} · Tip {}",
                                         format_money(count("SELECT discount_cents " + sale)),
                                         format_money(count("SELECT tip_cents " + sale))));
    if (std::string(c.cart_discount) == "500.00") {
      EXPECT_EQ(count("SELECT discount_cents " + sale), count("SELECT subtotal_cents " + sale));
    }

    // The rest: no discount or tip in the cart or the store, and the guests see its total.
    EXPECT_EQ(d.app().active_order_id, id);
    EXPECT_EQ(d.app().discount_input, "");
    EXPECT_EQ(d.app().tip_input, "");
    const std::string order = fmt::format("FROM orders WHERE id = {}", id);
    EXPECT_EQ(count("SELECT discount_cents + tip_cents " + order), 0);
    EXPECT_TRUE(ui::find_by_text(d.view(*d.app().customer_display_window),
                                 format_money(count("SELECT total_cents " + order))));
    d.send(M::SplitBillPressed{});
    ASSERT_TRUE(d.app().split_dialog);
    EXPECT_EQ(d.app().split_dialog->discount_text, "");
    EXPECT_EQ(d.app().split_dialog->tip_text, "");
    d.send(M::SplitDialogCancelled{});
    d.send(M::HoldOrderPressed{});
  }
}

TEST_F(OpenOrdersTest, ASplitThatPaysEverythingEmptiesTheCartAndPrints) {
  Listener printer;
  ASSERT_TRUE(printer.ok());
  Driver d = set_up_restaurant("127.0.0.1", printer.port());
  const int64_t id = resumed_on_table(d, 2, {"Matcha Tea", "Sandwich", "Sandwich"});
  d.send(M::SplitBillPressed{});
  d.send(M::SplitQuantityChanged{line(d, "Matcha Tea"), 1});
  d.send(M::SplitQuantityChanged{line(d, "Sandwich"), 2});
  d.send(M::SplitChargePressed{});

  const int64_t sale = count("SELECT max(id) FROM sales");
  auto printed = std::ranges::find_if(d.handled(), [](const Message& m) {
    return std::holds_alternative<M::SplitCheckoutDone>(m);
  });
  ASSERT_NE(printed, d.handled().end());
  EXPECT_EQ(d.app().status, fmt::format("Sale #{} complete — receipt printed", sale));
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().active_order_id);
  EXPECT_TRUE(d.app().open_orders.empty());
  EXPECT_EQ(order_status(id), "paid");
  EXPECT_TRUE(ended_with_print_then_tables(d));

  const auto bytes = next_received(printer, 2s);
  ASSERT_TRUE(bytes);
  expect_all_in(*bytes, {fmt::format("Receipt #{}", sale), "Matcha Tea", "Sandwich",
                         "Dine in - Table 2", "\x1dV"});
}

TEST_F(OpenOrdersTest, TheStatusBeforeThePrintSaysTheSplitSaleWasSaved) {
  Driver d = set_up_restaurant();
  const int64_t id = resumed_on_table(d, 2, {"Espresso"});
  d.send(M::SplitBillPressed{});
  d.send(M::SplitQuantityChanged{0, 1});
  auto charging = d.send_only(M::SplitChargePressed{});
  std::optional<Message> done;
  ui::run_sync<Message>(
      charging, [&](Message m) { done = std::move(m); }, [](const ui::Operation&) {});
  ASSERT_TRUE(done);
  const auto printing = d.send_only(std::move(*done));
  const int64_t sale = count("SELECT max(id) FROM sales");
  EXPECT_EQ(d.app().status, fmt::format("Split sale #{} saved — printing receipt…", sale));
  EXPECT_TRUE(d.app().busy);  // until the print's answer
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().split_dialog);
  EXPECT_FALSE(printing.is_none());
  EXPECT_EQ(order_status(id), "paid");
}

TEST_F(OpenOrdersTest, AnEditorWhoseLineHasGoneClosesInsteadOfEditingAnother) {
  Driver d = set_up_restaurant();
  const int64_t id = resumed_on_table(d, 1, {"Espresso", "Croissant"});

  // The order closes elsewhere while line 1's modifiers are being edited; a new cart follows.
  d.send(M::ModifyLinePressed{1});
  d.send(M::ModifiersChanged{"warm"});
  ASSERT_TRUE(set_order_status(db_path(), id, OrderStatus::Cancelled));
  d.send(M::OpenOrdersLoaded{load_open_orders(db_path())});
  EXPECT_EQ(d.app().status, "Order closed");
  EXPECT_FALSE(d.app().modifiers_line);
  add(d, "Sandwich");
  add(d, "Lemon Soda");
  d.send(M::ModifiersSaved{});
  EXPECT_EQ(d.app().cart[1].modifiers, "");

  // A line removed under the open editor: the same position now names another line.
  d.send(M::ModifyLinePressed{0});
  d.send(M::RemoveLinePressed{0});
  EXPECT_FALSE(d.app().modifiers_line);
  d.send(M::ModifiersChanged{"no ice"});
  d.send(M::ModifiersSaved{});
  EXPECT_EQ(d.app().cart[0].modifiers, "");

  // The split dialog goes the same way; a line added to the cart leaves it open.
  resumed_on_table(d, 2, {"Espresso", "Croissant"});
  d.send(M::SplitBillPressed{});
  d.send(M::SplitQuantityChanged{1, 1});
  add(d, "Cheesecake");
  EXPECT_TRUE(d.app().split_dialog);
  d.send(M::DecrementLinePressed{0});
  EXPECT_FALSE(d.app().split_dialog);

  // A restore signs out whatever the cart holds: the editors go with the cart.
  d.send(M::ModifyLinePressed{0});
  d.app().split_dialog = SplitDialog{.quantities = {0, 0}};
  sign_out(d.app());
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_FALSE(d.app().modifiers_line);
  EXPECT_FALSE(d.app().split_dialog);
}

}  // namespace
