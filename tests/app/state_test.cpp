/*
 * Checks how initial_app builds the App from start-up settings and which form texts it derives
 * from them. The printer host and port are copied into the App and also into the settings-form
 * inputs. The rate inputs start as formatted copies of the financial settings. New forms and
 * dialogs open with their defaults, and signed_in_admin is checked for no user, a staff user and
 * an administrator.
 */
#include "app/state.h"

#include <gtest/gtest.h>

#include "util/money.h"

// The start-up settings are kept as given: the host untrimmed, as the settings form shows it.
TEST(InitialApp, KeepsTheStartUpFileWindowAndPrinter) {
  auto main_window = ui::WindowId::unique();
  App app = initial_app({.db_path = "/data/quorvanta.db",
                         .main_window = main_window,
                         .printer_host = " 10.0.0.5 ",
                         .printer_port = 9101});
  EXPECT_EQ(app.db_path, "/data/quorvanta.db");
  EXPECT_EQ(app.main_window, main_window);
  EXPECT_EQ(app.printer_host, " 10.0.0.5 ");
  // The form text mirrors the stored host exactly, spaces included.
  EXPECT_EQ(app.printer_host_input, " 10.0.0.5 ");
  EXPECT_EQ(app.printer_port, 9101);
  // The port input is the port written in decimal, so 9101 shows as "9101".
  EXPECT_EQ(app.printer_port_input, "9101");
}

// Until the stored settings load, the settings form shows the settings the app holds, not texts
// of its own.
TEST(InitialApp, TheSettingsFormShowsTheSettingsItStartsWith) {
  App app = initial_app({.db_path = "./quorvanta.db",
                         .main_window = ui::WindowId::unique(),
                         .printer_host = std::nullopt,
                         .printer_port = 9100});
  // Rates are held in basis points and compared through format_rate, so the test holds whatever
  // the default rates are.
  EXPECT_EQ(app.tax_rate_input, format_rate(app.financial_settings.tax_rate_bps));
  EXPECT_EQ(app.service_charge_input, format_rate(app.financial_settings.service_charge_bps));
  EXPECT_EQ(app.staff_discount_limit_input,
            format_rate(app.financial_settings.staff_discount_limit_bps));
}

TEST(InitialApp, WithoutAStartUpHost) {
  App app = initial_app({.db_path = "./quorvanta.db",
                         .main_window = ui::WindowId::unique(),
                         .printer_host = std::nullopt,
                         .printer_port = 9100});
  EXPECT_EQ(app.printer_host, std::nullopt);
  // An unset host shows as an empty text, while the port input still shows the port passed in.
  EXPECT_EQ(app.printer_host_input, "");
  EXPECT_EQ(app.printer_port_input, "9100");
}

TEST(Forms, NewTableStartsWithTwoSeats) {
  EXPECT_EQ(TableForm{}.seats_text, "2");
  EXPECT_TRUE(std::holds_alternative<FormModeNew>(TableForm{}.mode));
  // A new refund dialog preselects cash.
  EXPECT_EQ(RefundDialog{}.method, PaymentMethod::Cash);
}

TEST(SignedInAdmin, OnlyWhileAnAdministratorIsSignedIn) {
  struct Case {
    std::optional<UserRole> role;  // none: nobody signed in
    bool admin;
  };
  for (const Case& c :
       {Case{std::nullopt, false}, Case{UserRole::Staff, false}, Case{UserRole::Admin, true}}) {
    // A default-constructed App has no current user, so the nobody case needs no setup.
    App app;
    if (c.role) app.current_user = User{.id = 1, .name = "Ann", .username = "ann", .role = *c.role};
    // The role's stored text labels a failing case.
    EXPECT_EQ(signed_in_admin(app), c.admin) << (c.role ? stored_text(*c.role) : "nobody");
  }
}
