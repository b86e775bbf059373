/*
 * Checks that every node whose kind lists children in every window's view gives those children
 * distinct non-empty ids. busy_day builds one signed-in administrator state with several rows in
 * each list and both display windows open. The test applies each named change to a fresh copy of
 * that state, in both languages. It then renders the main window for every screen in kScreens,
 * plus the customer and kitchen displays, and expects repeated_ids to find nothing. The signed-out
 * auth modes are checked last on a bare test_app.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "screens/view.h"
#include "view_test_support.h"

// A list whose children repeat an id is matched by position instead of by id, which nothing on
// screen shows: every window's view, in states that fill its lists, must keep its ids distinct.
namespace {

// Builds a cart or order line from an item and a quantity, leaving every other OrderLine field at
// its default.
OrderLine line(MenuItem item, uint32_t quantity) {
  OrderLine l;
  l.item = std::move(item);
  l.quantity = quantity;
  return l;
}

// Starts from test_user(role) so the remaining fields are valid. The name is copied into name
// before it is moved into username; reversing the two assignments would leave name as a moved-from
// string.
User user(int64_t id, std::string name, UserRole role) {
  User u = test_user(role);
  u.id = id;
  u.name = name;
  u.username = std::move(name);
  return u;
}

// Every summary has the same total, cashier, method and time, so rows differ only by id and table.
// A missing table makes the row a takeaway.
SaleSummary summary(int64_t id, std::optional<TableNumber> table) {
  SaleSummary s;
  s.id = id;
  s.total_cents = 1250;
  s.service_type = table ? "Dine in" : "Takeaway";
  s.table_number = table;
  s.cashier = "Ann";
  s.payment_method = "Card";
  s.created_at = "2024-05-01 12:30:45";
  return s;
}

// A signed-in administrator's day: a cart from a saved order, open orders on tables, and every
// back-office list holding several rows, with both displays open.
App busy_day() {
  // The admin role is needed so back-office lists such as users, reports and shifts are filled for
  // the screens that show them.
  App app = signed_in_app(UserRole::Admin);
  const MenuItem soup = test_item(1, "Soup", "Starters", 450);
  const MenuItem rice = test_item(2, "Rice", "Mains", 300);
  // One inactive item, so lists that treat inactive items differently still have a row of each
  // kind.
  const MenuItem tea = test_item(3, "Tea", "Drinks", 150, MenuItemStatus::Inactive);
  app.menu_items = {soup, rice, tea};
  app.categories = {MenuCategory{.id = 1, .name = "Starters"},
                    MenuCategory{.id = 2, .name = "Mains"},
                    MenuCategory{.id = 3, .name = "Drinks"}};
  // The cart holds two distinct lines. active_order_id 7 matches the first open order, which is
  // built from this same cart.
  app.cart = {line(soup, 2), line(rice, 1)};
  app.active_order_id = 7;
  // The three orders differ in status and place (table 1, table 2, takeaway) and share menu items,
  // so a list keyed by item could still repeat.
  app.open_orders = {
      test_order(7, OrderStatus::Open, 1, app.cart),
      test_order(8, OrderStatus::SentToKitchen, 2, {line(rice, 3)}),
      test_order(9, OrderStatus::Ready, std::nullopt, {line(soup, 1), line(rice, 1)})};
  app.users = {user(1, "ann", UserRole::Admin), user(2, "bo", UserRole::Staff),
               user(3, "cy", UserRole::Staff)};
  // Tables 1 and 2 point at orders 7 and 8; table 3 is reserved and table 4 vacant, so occupied,
  // reserved and vacant tables all appear.
  app.tables = {
      DiningTable{
          .id = 1, .number = 1, .seats = 4, .status = TableStatus::Occupied, .active_order_id = 7},
      DiningTable{
          .id = 2, .number = 2, .seats = 2, .status = TableStatus::Occupied, .active_order_id = 8},
      DiningTable{.id = 3,
                  .number = 3,
                  .seats = 6,
                  .status = TableStatus::Reserved,
                  .active_order_id = std::nullopt},
      DiningTable{.id = 4,
                  .number = 4,
                  .seats = 2,
                  .status = TableStatus::Vacant,
                  .active_order_id = std::nullopt}};
  // Most report sections hold two rows; by_cashier holds one.
  ReportData report;
  report.by_service_type = {ReportRow{.label = "Dine in", .orders = 2, .revenue_cents = 2500},
                            ReportRow{.label = "Takeaway", .orders = 1, .revenue_cents = 1250}};
  report.by_payment_method = {ReportRow{.label = "Cash", .orders = 2, .revenue_cents = 2500},
                              ReportRow{.label = "Card", .orders = 1, .revenue_cents = 1250}};
  report.by_cashier = {ReportRow{.label = "Ann", .orders = 3, .revenue_cents = 3750}};
  report.best_sellers = {BestSeller{.name = "Soup", .quantity = 4, .revenue_cents = 1800},
                         BestSeller{.name = "Rice", .quantity = 2, .revenue_cents = 600}};
  // Sale ids 12, 11 and 10 line up with the receipts below and with the refund entry in the audit
  // log.
  report.recent_sales = {test_recent_sale(12, 1250), test_recent_sale(11, 1250, 250),
                         test_recent_sale(10, 1250, 1250)};
  report.audit_log = {AuditEntry{.actor = "Ann",
                                 .action = "refund",
                                 .entity_type = "sale",
                                 .entity_id = 11,
                                 .details = "2.50",
                                 .created_at = "2024-05-01"},
                      AuditEntry{.actor = "Ann",
                                 .action = "void",
                                 .entity_type = "order",
                                 .entity_id = 6,
                                 .details = "spilt",
                                 .created_at = "2024-05-01"}};
  app.report = std::move(report);
  // Receipt 12 also has a preview built from the cart, so the receipt screen draws both its list
  // and an open preview.
  app.receipts = {summary(12, 1), summary(11, std::nullopt), summary(10, 3)};
  app.receipt_preview = {{12, Receipt{.lines = app.cart,
                                      .totals = {},
                                      .table_number = 1,
                                      .service_type = ServiceType::DineIn,
                                      .payment_method = PaymentMethod::Card}}};
  // One open shift with sales and two closed shifts, so the shift screen lists both kinds.
  ShiftRecord open = test_shift(3);
  open.sales_cents = 2500;
  app.shift_data.open_shift = open;
  app.shift_data.closed_shifts = {test_shift(2), test_shift(1)};
  // Both display windows get fresh ids so the test can dereference them and render each display.
  app.customer_display_window = ui::WindowId::unique();
  app.kitchen_display_window = ui::WindowId::unique();
  return app;
}

// Each repeated id, with the kind of list it repeats in.
std::vector<std::string> repeated_ids(const View& root) {
  // For every list node, a set records each child id. set::insert reports false on a repeat, so
  // each second or later occurrence adds one entry and empty ids are never compared. For example,
  // children a, b, a give the single entry "a in a list of kind N", where N is the numeric kind.
  std::vector<std::string> out;
  for (const View& list :
       ui::find_all<Message>(root, [](const ui::Node& n) { return ui::lists_children(n.kind); })) {
    std::set<std::string> seen;
    for (const ui::NodePtr& child : list.node().children)
      if (!child->id.empty() && !seen.insert(child->id).second)
        out.push_back(child->id + " in a list of kind " +
                      std::to_string(static_cast<int>(list.kind())));
  }
  return out;
}

}  // namespace

TEST(DistinctIdsView, EveryListOfEveryWindowKeepsItsIdsDistinct) {
  using Change = std::function<void(App&)>;
  // Each entry pairs a label for failure messages with a change applied to a fresh busy_day state;
  // "as loaded" changes nothing.
  const std::vector<std::pair<const char*, Change>> states = {
      {"as loaded", [](App&) {}},
      {"split dialog",
       [](App& a) {
         // Two quantities, one per cart line, with only the first line picked.
         a.split_dialog = SplitDialog{.quantities = {1, 0}};
       }},
      {"void dialog", [](App& a) { a.void_dialog_order_id = 8; }},
      {"modifiers", [](App& a) { a.modifiers_line = 1; }},
      {"moving an order", [](App& a) { a.move_source_order_id = 8; }},
      {"merging orders", [](App& a) { a.merge_source_order_id = 9; }},
      {"refund dialog", [](App& a) { a.refund_dialog = RefundDialog{.sale_id = 11}; }},
      {"menu item form", [](App& a) { a.menu_item_form = MenuItemForm{}; }},
      {"user form", [](App& a) { a.user_form_open = true; }},
      {"table form", [](App& a) { a.table_form = TableForm{}; }},
      {"takeaway", [](App& a) { a.service_type = ServiceType::Takeaway; }},
      {"staff", [](App& a) { a.current_user = test_user(UserRole::Staff); }},
  };
  // A fresh state for each language and change, so changes never pile up from one case to the
  // next.
  for (Language language : {Language::English, Language::Lao}) {
    for (const auto& [state, change] : states) {
      App app = busy_day();
      app.language = language;
      change(app);
      // The same state is rendered once per screen in the main window, so every screen is checked
      // under every change.
      for (Screen screen : kScreens) {
        app.screen = screen;
        // Comparing with an empty vector makes a failure print the repeated ids; the streamed
        // screen and state name the case.
        EXPECT_EQ(repeated_ids(view(app, app.main_window)), std::vector<std::string>())
            << screen_label(screen) << ", " << state;
      }
      // The display windows were set in busy_day and no change clears them, so dereferencing is
      // valid in every case.
      EXPECT_EQ(repeated_ids(view(app, *app.customer_display_window)), std::vector<std::string>())
          << "customer display, " << state;
      EXPECT_EQ(repeated_ids(view(app, *app.kitchen_display_window)), std::vector<std::string>())
          << "kitchen display, " << state;
    }
  }
  // Signed-out modes use the plain test_app, so only the main window is rendered and no busy-day
  // data is present.
  for (AuthMode mode : {AuthMode::Loading, AuthMode::Setup, AuthMode::SignIn}) {
    App app = test_app();
    app.auth_mode = mode;
    EXPECT_EQ(repeated_ids(view(app, app.main_window)), std::vector<std::string>());
  }
}
