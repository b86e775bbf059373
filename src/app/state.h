#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "models/dining_table.h"
#include "models/enums.h"
#include "models/form_error.h"
#include "models/menu.h"
#include "models/orders.h"
#include "models/report.h"
#include "models/sales.h"
#include "models/settings.h"
#include "models/shifts.h"
#include "models/table_number.h"
#include "models/user.h"
#include "ui/window.h"

// Only held here: the state names the lock, the start-up takes it.
class DataFileLock;

// The users screen's form; always present, shown while App::user_form_open is true.
struct UserForm {
  std::optional<int64_t> editing_user_id{};  // none creates a user
  std::string name{};
  std::string username{};
  std::string password{};  // empty on an edit keeps the stored one
  std::optional<std::string> error{};
  UserRole role = UserRole::Staff;
  UserStatus status = UserStatus::Active;
  bool operator==(const UserForm&) const = default;
};

struct FormModeNew {
  bool operator==(const FormModeNew&) const = default;
};
struct FormModeEdit {
  int64_t id = 0;  // the row being edited
  bool operator==(const FormModeEdit&) const = default;
};
using FormMode = std::variant<FormModeNew, FormModeEdit>;

struct MenuItemForm {
  FormMode mode{};
  std::string name{};
  std::optional<MenuCategory> category{};
  std::string price_text{};
  std::optional<std::string> error{};
  MenuItemStatus status = MenuItemStatus::Active;
  bool operator==(const MenuItemForm&) const = default;
};

struct TableForm {
  FormMode mode{};
  std::string number_text{};
  std::string seats_text = "2";
  std::optional<std::string> error{};
  bool reserved = false;
  bool operator==(const TableForm&) const = default;
};

struct RefundDialog {
  int64_t sale_id = 0;
  int64_t total_cents = 0;
  int64_t refunded_cents = 0;  // refunded before this dialog opened
  std::string amount_text{};
  std::string reason{};
  PaymentMethod method = PaymentMethod::Cash;
  std::optional<std::string> error{};
  bool operator==(const RefundDialog&) const = default;
};

struct SplitDialog {
  std::vector<uint32_t> quantities{};  // one per cart line
  std::string discount_text{};
  std::string tip_text{};
  PaymentMethod method = PaymentMethod::Cash;
  std::optional<std::string> error{};
  bool operator==(const SplitDialog&) const = default;
};

// The category filter that passes every category.
inline constexpr std::string_view kAllCategories = "All";

// The one state record: everything the windows show. Only the update handlers change it.
// Dialogs cover their own screen, never the navigation bar, so each screen's may stay open while
// the user is on another: a menu item form, a table form, the account form, a refund, a receipt
// preview and one of the register's at once. The register's three (modifiers, split, void) each
// cover the cart and the orders, so only one opens at a time; if more were set, the first in
// that order would show.
struct App {
  // Sign-in state and status
  std::string db_path{};
  // Taken by the start-up load and kept until the program ends: no other copy opens the file.
  // A restore moves it to the file it puts in place.
  std::shared_ptr<DataFileLock> data_file_lock{};
  ui::WindowId main_window = ui::WindowId::unique();
  // The tasks started and not yet answered; update keeps `busy` true while there are any, so
  // no reply can end the work of another task.
  uint32_t tasks_in_flight = 1;  // the start-up load
  bool busy = true;
  // Counts sign-ins, sign-outs and restores: a reply with one user's data that was started in an
  // earlier session is dropped.
  uint64_t session = 0;
  std::string status = "Loading menu…";
  AuthMode auth_mode = AuthMode::Loading;
  std::optional<FormFailure> auth_error{};
  std::optional<User> current_user{};
  Screen screen = Screen::Pos;
  Language language = Language::English;
  int64_t schema_version = 0;

  // First-run and sign-in inputs (the restaurant's name and phone are shared with settings)
  std::string restaurant_name{};
  std::string restaurant_phone{};
  std::string admin_name_input{};
  std::string username_input{};
  std::string password_input{};
  std::string confirm_password_input{};

  // Cart and open orders
  std::vector<OrderLine> cart{};
  std::optional<int64_t> active_order_id{};
  OrderStatus active_order_status = OrderStatus::Open;
  // The active order's lines as last loaded from the store: the cart differs from them while
  // the cashier's changes are unsaved.
  std::vector<OrderLine> active_order_lines{};
  ServiceType service_type = ServiceType::DineIn;
  TableNumber selected_table = 1;
  PaymentMethod payment_method = PaymentMethod::Cash;
  std::string discount_input{};
  std::string tip_input{};
  std::optional<size_t> modifiers_line{};
  std::string modifiers_input{};
  std::vector<Order> open_orders{};  // newest first; never paid or cancelled ones
  // From sign-in until the first list of open orders arrives: an empty list then is no news.
  bool open_orders_loading = false;
  std::optional<int64_t> merge_source_order_id{};
  std::optional<int64_t> move_source_order_id{};
  std::optional<int64_t> void_dialog_order_id{};
  std::string void_reason_input{};
  std::optional<std::string> void_error{};
  std::optional<SplitDialog> split_dialog{};

  // Menu
  std::vector<MenuItem> menu_items{};
  std::vector<MenuCategory> categories{};
  std::string category_filter = std::string(kAllCategories);
  std::string menu_search{};
  std::optional<MenuItemForm> menu_item_form{};
  std::string new_category_input{};
  std::optional<std::string> category_error{};

  // Users
  std::vector<User> users{};
  UserForm user_form{};
  bool user_form_open = false;

  // Tables
  std::vector<DiningTable> tables{};
  std::optional<TableForm> table_form{};

  // Report and receipts
  std::optional<ReportData> report{};
  std::optional<std::string> report_error{};
  // Report loads started, numbered; the one whose answer is shown. A load answered after a
  // later one has read older figures and is dropped.
  uint64_t report_loads = 0;
  uint64_t report_shown = 0;
  // A later load has not answered yet: what is shown may lack the latest refund.
  bool report_reloading() const { return report_shown < report_loads; }
  std::optional<std::string> export_status{};
  std::optional<RefundDialog> refund_dialog{};
  std::vector<SaleSummary> receipts{};
  std::string receipt_search{};
  std::optional<std::string> receipts_error{};
  std::optional<std::pair<int64_t, Receipt>> receipt_preview{};  // sale id and its receipt

  // Shifts
  ShiftData shift_data{};
  // From the start of a load until its reply: what shift_data holds may not be the drawer's.
  bool shift_data_loading = false;
  std::string opening_float_input{};
  std::string counted_cash_input{};
  std::optional<std::string> shift_error{};

  // Settings, printer and backup
  FinancialSettings financial_settings{};
  std::string tax_rate_input = "0.00";
  std::string service_charge_input = "0.00";
  std::string staff_discount_limit_input{};
  std::optional<std::string> printer_host{};  // none: printing is off
  uint16_t printer_port = kDefaultPrinterPort;
  std::string printer_host_input{};
  std::string printer_port_input{};
  std::optional<std::string> settings_error{};
  std::string restore_path_input{};
  std::optional<std::string> backup_status{};

  // Display windows, while open
  std::optional<ui::WindowId> customer_display_window{};
  std::optional<ui::WindowId> kitchen_display_window{};

  bool operator==(const App&) const = default;
};

// A reply with one user's data that was started before a sign-in, a sign-out or a restore.
template <class Reply>
bool stale(const App& app, const Reply& reply) {
  return reply.session != app.session;
}

// Who may do what the administrator alone may do: one test for the handlers and the views.
inline bool signed_in_admin(const App& app) {
  return app.current_user && app.current_user->role == UserRole::Admin;
}

// What start-up learned before the first load.
struct StartupSettings {
  std::string db_path{};
  ui::WindowId main_window = ui::WindowId::unique();
  std::optional<std::string> printer_host{};
  uint16_t printer_port = kDefaultPrinterPort;
};

App initial_app(StartupSettings startup);
