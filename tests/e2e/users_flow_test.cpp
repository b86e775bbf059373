#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <QWidget>

#include "app/startup.h"
#include "app/state.h"
#include "app/windows/windows.h"
#include "application.h"
#include "fresh_home.h"
#include "main_program/main_program.h"
#include "pictures.h"
#include "qt_driving.h"
#include "signed_in.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace qt_driving;

namespace {

class UsersFlow : public FreshHome {};

App app_at(std::string db_path) {
  return initial_app({.db_path = std::move(db_path),
                      .main_window = ui::WindowId::unique(),
                      .printer_host = std::nullopt,
                      .printer_port = kDefaultPrinterPort});
}

void fill(QWidget* window, const std::vector<std::pair<std::string, std::string>>& fields) {
  for (const auto& [placeholder, text] : fields) {
    QLineEdit* e = shown_input(window, placeholder);
    ASSERT_NE(e, nullptr) << placeholder;
    type(e, text);
  }
}

void press(QWidget* window, const std::string& label) {
  QPushButton* b = button(window, label);
  ASSERT_NE(b, nullptr) << label;
  click(b);
}

}  // namespace

TEST_F(UsersFlow, AStaffAccountMadeThroughTheFormIsNotOfferedTheAdministratorsScreens) {
  application();
  fs::path folder = data_folder(home_folder());
  fs::create_directories(folder);
  MainProgram program(app_at(database_path(folder)));
  const ui::WindowId main_id = program.state().main_window;
  program.start(window_settings(kMainWindowWidth, kMainWindowHeight));
  QWidget* main = program.runtime().window(main_id);
  ASSERT_NE(main, nullptr);
  auto idle_with = [&](const char* b) {
    return pump_until([&] { return button(main, b) && !program.state().busy; });
  };

  ASSERT_TRUE(pump_until([&] { return label(main, "Set up your restaurant"); }));
  fill(main, {{"My Restaurant", "Mekong Grill"},
              {"Owner name", "Ann Vongsa"},
              {"owner", "ann"},
              {"At least 8 characters", "secret123"},
              {"Repeat password", "secret123"}});
  press(main, "Create restaurant");
  ASSERT_TRUE(idle_with("Users")) << failure_text(program.state().auth_error);

  press(main, "Users");
  ASSERT_TRUE(idle_with("+ Create user"));
  EXPECT_TRUE(label(main, "Ann Vongsa"));
  press(main, "+ Create user");
  ASSERT_TRUE(pump_until([&] { return input(main, "Staff name"); }));
  fill(main, {{"Staff name", "Kham Staff"}, {"username", "kham"}});
  // A short password is refused on the form, which stays open with what was typed.
  fill(main, {{"At least 8 characters", "short"}});
  press(main, "Create user");
  ASSERT_TRUE(pump_until([&] { return label(main, "Password must be at least 8 characters"); }));
  input(main, "At least 8 characters")->clear();
  fill(main, {{"At least 8 characters", "noodles42"}});
  EXPECT_EQ(input(main, "At least 8 characters")->echoMode(), QLineEdit::Password);
  press(main, "Create user");
  ASSERT_TRUE(pump_until([&] { return label(main, "Kham Staff") && !input(main, "Staff name"); }))
      << program.state().user_form.error.value_or("");
  EXPECT_TRUE(label(main, "kham"));

  press(main, "Sign out");
  ASSERT_TRUE(idle_with("Sign in"));
  fill(main, {{"Username", "kham"}, {"Password", "noodles42"}});
  press(main, "Sign in");
  ASSERT_TRUE(idle_with("Sign out")) << failure_text(program.state().auth_error);
  EXPECT_TRUE(label(main, "Kham Staff · staff"));
  for (const char* b : {"● POS", "Receipts", "Shifts"}) EXPECT_TRUE(button(main, b)) << b;
  for (const char* b : {"Menu", "Users", "Report", "Tables", "Settings"})
    EXPECT_FALSE(button(main, b)) << b;
}

namespace {

App back_office(Screen screen, Language language) {
  App app = app_at("/nonexistent/quorvanta.db");
  app.tasks_in_flight = 0;
  app.busy = false;
  app.auth_mode = AuthMode::SignedIn;
  app.language = language;
  app.screen = screen;
  app.users = sample_users(20);
  app.current_user = app.users.front();
  app.tables = sample_tables(30);
  return app;
}

}  // namespace

// Pictures for a person to look at: kept in the folder QV_SCREENSHOT_DIR names.
TEST(BackOfficePictures, UsersAndTablesWithTheFormOpenAndAnError) {
  const pictures::Output output;
  const std::optional<std::string> out = output.path();
  for (Language language : {Language::English, Language::Lao}) {
    const std::string tag = language == Language::Lao ? "lao" : "english";
    App users = back_office(Screen::Users, language);
    users.user_form_open = true;
    users.user_form = UserForm{.editing_user_id = 5,
                               .name = users.users[4].name,
                               .username = users.users[4].username,
                               .error = "That username is already in use"};
    App tables = back_office(Screen::Tables, language);
    tables.table_form = TableForm{.mode = FormModeEdit{3},
                                  .number_text = "3",
                                  .seats_text = "300",
                                  .error = "Seats must be between 1 and 100"};
    for (auto& [name, app] : {std::pair{"users", users}, std::pair{"tables", tables}}) {
      const std::string path = fmt::format("{}/{}_{}.png", *out, name, tag);
      EXPECT_EQ(pictures::save(app, path), QSize(kMainWindowWidth, kMainWindowHeight)) << path;
    }
  }
}
