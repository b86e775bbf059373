#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "app/auth/update_auth.h"
#include "app/focus_targets.h"
#include "app/message.h"
#include "app/state.h"
#include "app/update.h"
#include "e2e/signed_in.h"
#include "idle_app.h"

namespace {

// A signed-in session with something in every field that a session can change.
App busy_session() {
  App app = idle_signed_in(UserRole::Admin);
  app.status = "Added Sticky rice";
  app.auth_error = FormFailure("old error");
  app.screen = Screen::Report;
  app.language = Language::Lao;
  app.schema_version = 10;
  fill_setup_card(app);

  MenuItem rice;
  rice.id = 4;
  rice.name = "Sticky rice";
  rice.price_cents = 1500;
  app.cart = {OrderLine{rice, "no salt", 2}};
  app.active_order_lines = app.cart;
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
  app.open_orders_loading = true;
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
  app.shift_data_loading = true;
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

// What one user's session leaves to the next: the program's file, lock and windows, the data
// loaded at start, the settings and what the screens' inputs and lines hold, the status line
// and the language. Everything else belongs to the session and goes back to what a freshly
// started program holds, so a field added for the session that the sign-out forgets shows
// here without being named.
App fresh_start_keeping_what_a_sign_out_keeps(const App& before) {
  App kept;  // as the program starts
  kept.db_path = before.db_path;
  kept.data_file_lock = before.data_file_lock;
  kept.main_window = before.main_window;
  kept.tasks_in_flight = before.tasks_in_flight;
  kept.busy = before.busy;
  kept.session = before.session;
  kept.status = before.status;
  kept.language = before.language;
  kept.schema_version = before.schema_version;
  kept.restaurant_name = before.restaurant_name;
  kept.restaurant_phone = before.restaurant_phone;
  kept.service_type = before.service_type;
  kept.selected_table = before.selected_table;
  kept.payment_method = before.payment_method;
  kept.discount_input = before.discount_input;
  kept.tip_input = before.tip_input;
  kept.move_source_order_id = before.move_source_order_id;
  kept.menu_items = before.menu_items;
  kept.categories = before.categories;
  kept.category_filter = before.category_filter;
  kept.menu_search = before.menu_search;
  kept.new_category_input = before.new_category_input;
  kept.category_error = before.category_error;
  kept.tables = before.tables;
  kept.table_form = before.table_form;
  kept.export_status = before.export_status;
  kept.receipts = before.receipts;
  kept.receipt_search = before.receipt_search;
  kept.receipts_error = before.receipts_error;
  kept.receipt_preview = before.receipt_preview;
  kept.opening_float_input = before.opening_float_input;
  kept.counted_cash_input = before.counted_cash_input;
  kept.shift_error = before.shift_error;
  kept.financial_settings = before.financial_settings;
  kept.tax_rate_input = before.tax_rate_input;
  kept.service_charge_input = before.service_charge_input;
  kept.staff_discount_limit_input = before.staff_discount_limit_input;
  kept.printer_host = before.printer_host;
  kept.printer_port = before.printer_port;
  kept.printer_host_input = before.printer_host_input;
  kept.printer_port_input = before.printer_port_input;
  kept.settings_error = before.settings_error;
  kept.restore_path_input = before.restore_path_input;
  kept.backup_status = before.backup_status;
  kept.customer_display_window = before.customer_display_window;
  kept.kitchen_display_window = before.kitchen_display_window;
  return kept;
}

TEST(SignOut, PutsTheSessionBackAsAFreshStartHasItAndKeepsTheRest) {
  const App before = busy_session();
  App expected = fresh_start_keeping_what_a_sign_out_keeps(before);
  ++expected.session;  // what the user started and has not come back is theirs
  expected.auth_mode = AuthMode::SignIn;

  App app = before;
  sign_out(app);
  EXPECT_EQ(app, expected);

  // The button does the same once the cart is empty, and starts no work: it only gives the
  // keyboard to the sign-in card's username, as a fresh start does.
  App pressed = before;
  pressed.cart.clear();
  const ui::Task<Message> task = update(pressed, Message::SignOutPressed{});
  ASSERT_EQ(task.operations().size(), 1u);
  const auto* focus = std::get_if<ui::op::FocusId>(&task.operations().front());
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->id, kSignInUsernameInput);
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
