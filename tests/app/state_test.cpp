#include "app/state.h"

#include <gtest/gtest.h>

TEST(InitialApp, LoadingWithDefaultsAndTheStartUpPrinter) {
  auto main_window = ui::WindowId::unique();
  App app = initial_app({.db_path = "/data/quorvanta.db",
                         .main_window = main_window,
                         .printer_host = " 10.0.0.5 ",
                         .printer_port = 9101});
  EXPECT_EQ(app.db_path, "/data/quorvanta.db");
  EXPECT_EQ(app.main_window, main_window);
  EXPECT_TRUE(app.busy);
  EXPECT_EQ(app.status, "Loading menu…");
  EXPECT_EQ(app.auth_mode, AuthMode::Loading);
  EXPECT_EQ(app.screen, Screen::Pos);
  EXPECT_EQ(app.language, Language::English);
  EXPECT_EQ(app.category_filter, "All");
  EXPECT_EQ(app.selected_table, 1);
  EXPECT_EQ(app.service_type, ServiceType::DineIn);
  EXPECT_EQ(app.payment_method, PaymentMethod::Cash);
  EXPECT_EQ(app.active_order_status, OrderStatus::Open);
  EXPECT_EQ(app.financial_settings, FinancialSettings{});
  EXPECT_EQ(app.financial_settings.staff_discount_limit_bps, 2000);
  EXPECT_EQ(app.tax_rate_input, "0.00");
  EXPECT_EQ(app.service_charge_input, "0.00");
  EXPECT_EQ(app.staff_discount_limit_input, "20.00");
  EXPECT_EQ(app.printer_host, " 10.0.0.5 ");
  EXPECT_EQ(app.printer_host_input, " 10.0.0.5 ");
  EXPECT_EQ(app.printer_port, 9101);
  EXPECT_EQ(app.printer_port_input, "9101");
  EXPECT_EQ(app.user_form, UserForm{});
  EXPECT_EQ(app.user_form.role, UserRole::Staff);
  EXPECT_FALSE(app.user_form_open);
  EXPECT_EQ(app.customer_display_window, std::nullopt);
  EXPECT_EQ(app.kitchen_display_window, std::nullopt);
  EXPECT_EQ(app.shift_data, ShiftData{});
}

TEST(InitialApp, WithoutAStartUpHost) {
  App app = initial_app({.db_path = "./quorvanta.db",
                         .main_window = ui::WindowId::unique(),
                         .printer_host = std::nullopt,
                         .printer_port = 9100});
  EXPECT_EQ(app.printer_host, std::nullopt);
  EXPECT_EQ(app.printer_host_input, "");
  EXPECT_EQ(app.printer_port_input, "9100");
}

TEST(Forms, NewTableStartsWithTwoSeats) {
  EXPECT_EQ(TableForm{}.seats_text, "2");
  EXPECT_TRUE(std::holds_alternative<FormModeNew>(TableForm{}.mode));
  EXPECT_EQ(RefundDialog{}.method, PaymentMethod::Cash);
}

TEST(SignedInAdmin, OnlyWhileAnAdministratorIsSignedIn) {
  struct Case {
    std::optional<UserRole> role;  // none: nobody signed in
    bool admin;
  };
  for (const Case& c :
       {Case{std::nullopt, false}, Case{UserRole::Staff, false}, Case{UserRole::Admin, true}}) {
    App app;
    if (c.role) app.current_user = User{.id = 1, .name = "Ann", .username = "ann", .role = *c.role};
    EXPECT_EQ(signed_in_admin(app), c.admin) << (c.role ? stored_text(*c.role) : "nobody");
  }
}
