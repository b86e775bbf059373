#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/auth/update_auth.h"
#include "app/state.h"
#include "app/update.h"
#include "e2e/signed_in.h"
#include "idle_app.h"

namespace {

// A signed-in session with something in every field that a session can change.
App busy_session() {
  App app = idle_signed_in(UserRole::Admin);
  app.status = "Added Sticky rice";
  app.auth_error = "old error";
  app.screen = Screen::Report;
  app.language = Language::Lao;
  app.schema_version = 10;
  fill_setup_card(app);

  MenuItem rice;
  rice.id = 4;
  rice.name = "Sticky rice";
  rice.price_cents = 1500;
  app.cart = {OrderLine{rice, "no salt", 2}};
  app.active_order_id = 7;
  app.active_order_status = OrderStatus::SentToKitchen;
  app.service_type = ServiceType::Takeaway;
  app.selected_table = 5;
  app.payment_method = PaymentMethod::Card;
  app.discount_input = "2.50";
  app.tip_input = "1.00";
  app.modifiers_line = 0;
  app.modifiers_input = "extra chili";
  app.open_orders.resize(1);
  app.open_orders[0].id = 7;
  app.merge_source_order_id = 7;
  app.move_source_order_id = 7;
  app.void_dialog_order_id = 7;
  app.void_reason_input = "mistake";
  app.void_error = "Enter a reason";
  app.split_dialog = SplitDialog{.quantities = {1}};

  app.menu_items = {rice};
  app.categories = {MenuCategory{.id = 2, .name = "Rice"}};
  app.category_filter = "Rice";
  app.menu_search = "sti";
  app.menu_item_form = MenuItemForm{.name = "Tea"};
  app.new_category_input = "Drinks";
  app.category_error = "Category already exists";

  app.users = {*app.current_user};
  app.user_form = UserForm{.editing_user_id = 2, .name = "Kham", .role = UserRole::Admin};
  app.user_form_open = true;
  app.tables.resize(1);
  app.tables[0].number = 5;
  app.table_form = TableForm{.number_text = "6"};

  app.report = ReportData{};
  app.report_error = "report failed";
  app.export_status = "Exported";
  app.refund_dialog = RefundDialog{.sale_id = 3};
  app.receipts.resize(1);
  app.receipts[0].id = 3;
  app.receipt_search = "3";
  app.receipts_error = "receipts failed";
  app.receipt_preview = std::pair{int64_t{3}, Receipt{}};
  app.shift_data.closed_shifts.resize(1);
  app.opening_float_input = "100";
  app.counted_cash_input = "120";
  app.shift_error = "shift failed";

  app.financial_settings.tax_rate_bps = 725;
  app.tax_rate_input = "7.25";
  app.printer_host = "10.0.0.7";
  app.printer_host_input = "10.0.0.7";
  app.settings_error = "settings failed";
  app.restore_path_input = "/tmp/backup.db";
  app.backup_status = "Backup saved";
  app.customer_display_window = ui::WindowId::unique();
  app.kitchen_display_window = ui::WindowId::unique();
  return app;
}

// The whole state after a sign-out: exactly these fields go back, everything else stays.
TEST(SignOut, ResetsTheSessionAndKeepsEverythingElse) {
  const App before = busy_session();
  App expected = before;
  expected.current_user.reset();
  ++expected.session;  // what the user started and has not come back is theirs
  expected.auth_mode = AuthMode::SignIn;
  expected.admin_name_input.clear();
  expected.username_input.clear();
  expected.password_input.clear();
  expected.confirm_password_input.clear();
  expected.auth_error.reset();
  expected.cart.clear();
  // An editor of a line of the emptied cart would otherwise edit the next cart's line.
  expected.modifiers_line.reset();
  expected.modifiers_input.clear();
  expected.split_dialog.reset();
  expected.active_order_id.reset();
  expected.active_order_status = OrderStatus::Open;
  expected.open_orders.clear();
  expected.merge_source_order_id.reset();
  expected.menu_item_form.reset();
  expected.users.clear();
  expected.user_form = UserForm{};
  expected.user_form_open = false;
  expected.report.reset();
  expected.report_error.reset();
  expected.shift_data = ShiftData{};  // the drawer was the signed-out cashier's
  expected.void_dialog_order_id.reset();
  expected.void_reason_input.clear();
  expected.void_error.reset();
  expected.refund_dialog.reset();
  expected.screen = Screen::Pos;

  App app = before;
  sign_out(app);
  EXPECT_EQ(app, expected);

  // The button does the same once the cart is empty, and starts nothing.
  App pressed = before;
  pressed.cart.clear();
  EXPECT_TRUE(update(pressed, Message::SignOutPressed{}).is_none());
  EXPECT_EQ(pressed, expected);
}

TEST(SignOut, WhileBusyNothingChanges) {
  App app = busy_session();
  app.busy = true;
  const App before = app;
  sign_out(app);
  EXPECT_EQ(app, before);
}

}  // namespace
