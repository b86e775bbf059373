#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app/state.h"

// An administrator signed in on `screen`, idle, with no database behind: for pictures whose
// state the test sets itself.
inline App admin_on(Screen screen, Language language = Language::English) {
  App app = initial_app({.db_path = "/nonexistent/unused.db",
                         .main_window = ui::WindowId::unique(),
                         .printer_host = std::nullopt,
                         .printer_port = kDefaultPrinterPort});
  app.tasks_in_flight = 0;
  app.busy = false;
  app.language = language;
  app.auth_mode = AuthMode::SignedIn;
  app.current_user = User{.id = 1,
                          .name = "Ann Vongsa",
                          .username = "ann",
                          .role = UserRole::Admin,
                          .status = UserStatus::Active};
  app.screen = screen;
  return app;
}

inline void name_the_restaurant(App& app, std::string name, std::string phone) {
  app.restaurant_name = std::move(name);
  app.restaurant_phone = std::move(phone);
}

// The first-run card as an owner fills it in, the confirmation mistyped.
inline void fill_setup_card(App& app) {
  name_the_restaurant(app, "Lao Kitchen", "020 5555");
  app.admin_name_input = "Ann";
  app.username_input = "ann";
  app.password_input = "secret123";
  app.confirm_password_input = "secret12";
}

// The settings screen of a configured restaurant.
inline App settings_screen(Language language) {
  App app = admin_on(Screen::Settings, language);
  app.schema_version = 10;
  name_the_restaurant(app, "Mekong Grill", "020 5555 1234");
  app.printer_host_input = "192.168.1.50";
  app.printer_port_input = "9100";
  app.tax_rate_input = "7.50";
  app.service_charge_input = "10.00";
  app.staff_discount_limit_input = "20.00";
  return app;
}

// `count` items over five categories, Lao and long names among them, every seventh inactive.
inline std::vector<MenuItem> sample_menu(int count) {
  const std::string categories[] = {"Bakery", "Coffee", "Drinks", "Main dishes", "ເຂົ້າໜຽວ"};
  const std::string names[] = {"Chicken soup", "ເຝີງົວ", "Iced coffee with condensed milk", "ລາບໄກ່",
                               "Croissant"};
  std::vector<MenuItem> items;
  for (int i = 0; i < count; ++i)
    items.push_back(
        MenuItem{.id = i + 1,
                 .name = names[i % 5] + " " + std::to_string(i + 1),
                 .category_id = i % 5 + 1,
                 .category = categories[i % 5],
                 .price_cents = 250 + 125 * i,
                 .status = i % 7 == 3 ? MenuItemStatus::Inactive : MenuItemStatus::Active});
  return items;
}

// `count` accounts, Lao names among them, every fourth an administrator, some inactive.
inline std::vector<User> sample_users(int count) {
  const char* names[] = {"Ann Vongsa",       "Bounmy Keo",    "Chanthaly Phom",
                         "Daovone Sisouk",   "Ekkaphone Lao", "Phonesavanh Inthavong",
                         "Somchai Rattana",  "ນ້ອຍ ພົມມະຈັນ",    "ແສງ ດາວ",
                         "Vilay Chanthavong"};
  std::vector<User> users;
  for (int i = 0; i < count; ++i)
    users.push_back(User{.id = i + 1,
                         .name = std::string(names[i % 10]) + " " + std::to_string(i / 10 + 1),
                         .username = "user" + std::to_string(i + 1),
                         .role = i % 4 == 0 ? UserRole::Admin : UserRole::Staff,
                         .status = i % 7 == 3 ? UserStatus::Inactive : UserStatus::Active});
  return users;
}

// Tables 1 to `count` in every state, the occupied and billing ones with an order.
inline std::vector<DiningTable> sample_tables(int count) {
  std::vector<DiningTable> tables;
  for (int i = 0; i < count; ++i) {
    const TableStatus s = i % 5 == 1   ? TableStatus::Occupied
                          : i % 9 == 2 ? TableStatus::Billing
                          : i % 8 == 3 ? TableStatus::Reserved
                                       : TableStatus::Vacant;
    const bool with_order = s == TableStatus::Occupied || s == TableStatus::Billing;
    tables.push_back(DiningTable{
        .id = i + 1,
        .number = static_cast<TableNumber>(i + 1),
        .seats = static_cast<uint8_t>(2 + i % 4 * 2),
        .status = s,
        .active_order_id = with_order ? std::optional<int64_t>(100 + i) : std::nullopt});
  }
  return tables;
}

// The users screen of twenty accounts, the first of them signed in.
inline App users_screen(Language language) {
  App app = admin_on(Screen::Users, language);
  app.users = sample_users(20);
  app.current_user = app.users.front();
  return app;
}

// The tables screen of thirty tables.
inline App tables_screen(Language language) {
  App app = admin_on(Screen::Tables, language);
  app.tables = sample_tables(30);
  return app;
}

inline OrderLine sample_line(int64_t id, std::string name, std::string modifiers = {}) {
  return OrderLine{.item = MenuItem{.id = id,
                                    .name = std::move(name),
                                    .category_id = 1,
                                    .category = "Mains",
                                    .price_cents = 300 + 50 * id},
                   .modifiers = std::move(modifiers),
                   .quantity = 2};
}

// The register with `lines` cart lines ("Cart dish 1" on, every other one with modifiers) and
// the saved order 41 among `orders` held on tables 5, 4 and on in the strip, with forty dishes
// and `tables` tables.
inline App register_with_orders(Language language, int64_t lines, int64_t orders, int tables) {
  App app = admin_on(Screen::Pos, language);
  app.status = "Added Cart dish " + std::to_string(lines);
  app.menu_items = sample_menu(40);
  app.tables = sample_tables(tables);
  for (int64_t i = 1; i <= lines; ++i)
    app.cart.push_back(sample_line(i, "Cart dish " + std::to_string(i), i % 2 ? "no onion" : ""));
  for (int64_t id = 41; id > 41 - orders; --id)
    app.open_orders.push_back(Order{.id = id,
                                    .status = OrderStatus::Open,
                                    .service_type = ServiceType::DineIn,
                                    .table_number = static_cast<TableNumber>(id - 36),
                                    .totals = {},
                                    .updated_at = "2026-12-16T11:52:10",
                                    .lines = {sample_line(1, "Strip dish")}});
  app.active_order_id = 41;
  app.selected_table = 5;
  return app;
}

// The crowded register: six lines in the cart, the saved order 41 among four in the strip,
// forty dishes and eight tables.
inline App crowded_register(Language language = Language::English) {
  return register_with_orders(language, 6, 4, 8);
}
