#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/state.h"

// An administrator signed in on `screen`, idle, with no database behind: for pictures whose
// state the test sets itself.
inline App signed_in_admin(Screen screen, Language language = Language::English) {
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
