#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

#include "app/startup.h"
#include "app/state.h"
#include "app/windows/windows.h"
#include "application.h"
#include "files/private_files.h"
#include "main_program/main_program.h"
#include "qt_driving.h"

// The program as main() builds it, started on the data folder of `home`, with the printer
// the environment names.
struct Running {
  explicit Running(const std::filesystem::path& home)
      : Running(home, startup_printer_host(environment_value("POS_PRINTER_HOST")),
                startup_printer_port(environment_value("POS_PRINTER_PORT"))) {}
  Running(const std::filesystem::path& home, std::optional<std::string> printer_host,
          uint16_t printer_port) {
    application();
    setenv("HOME", home.c_str(), 1);
    std::filesystem::path folder = data_folder(home_folder());
    EXPECT_TRUE(make_private_folder(folder));
    App initial = initial_app({
        .db_path = database_path(folder),
        .main_window = ui::WindowId::unique(),
        .printer_host = std::move(printer_host),
        .printer_port = printer_port,
    });
    main_id = initial.main_window;
    program = std::make_unique<MainProgram>(std::move(initial));
    program->start(main_window_settings());
    main = program->runtime().window(main_id);
  }
  ~Running() {
    if (QWidget* w = program->runtime().window(main_id)) w->close();
    program.reset();
    QApplication::processEvents();
  }
  const App& state() const { return program->state(); }
  bool idle() const { return !state().busy; }
  // Waits until the button shows and no task runs.
  bool idle_with(const std::string& button_label) const {
    return qt_driving::pump_until([&] { return qt_driving::button(main, button_label) && idle(); });
  }

  std::unique_ptr<MainProgram> program;
  ui::WindowId main_id = ui::WindowId::unique();
  QWidget* main = nullptr;
};

// Types into the input with that placeholder, as a user would.
inline void fill(QWidget* window, const std::string& placeholder, const std::string& text) {
  QLineEdit* e = qt_driving::shown_input(window, placeholder);
  ASSERT_NE(e, nullptr) << placeholder;
  qt_driving::type(e, text);
  EXPECT_EQ(e->text().toStdString(), text);
}

// As a user does, waits until the button is there and can be pressed (a task running in the
// background, such as a reload, keeps it inert for a while).
inline void press(QWidget* window, const std::string& label) {
  ASSERT_TRUE(qt_driving::pump_until([&] {
    QPushButton* b = qt_driving::button(window, label);
    return b && b->isEnabled();
  })) << label;
  qt_driving::click(qt_driving::button(window, label));
}

// The first-run form filled and sent; the administrator "ann" is signed in after it.
inline void set_up_restaurant(const Running& app) {
  ASSERT_TRUE(qt_driving::pump_until([&] {
    return qt_driving::label(app.main, "Set up your restaurant") &&
           qt_driving::input(app.main, "Repeat password");
  })) << app.state().status;
  fill(app.main, "My Restaurant", "Mekong Grill");
  fill(app.main, "Owner name", "Ann Vongsa");
  fill(app.main, "owner", "ann");
  fill(app.main, "At least 8 characters", "secret123");
  fill(app.main, "Repeat password", "secret123");
  press(app.main, "Create restaurant");
  ASSERT_TRUE(app.idle_with("Sign out")) << failure_text(app.state().auth_error);
}

inline void sign_in(const Running& app, const std::string& username, const std::string& password) {
  ASSERT_TRUE(app.idle_with("Sign in"));
  fill(app.main, "Username", username);
  fill(app.main, "Password", password);
  press(app.main, "Sign in");
  ASSERT_TRUE(app.idle_with("Sign out")) << failure_text(app.state().auth_error);
}

// The first-run form sent with the environment naming a printer on 127.0.0.1 at `port`. The
// first load keeps the port a new file stores (9100) and only the host of the environment, so
// the administrator saves the printer's port in Settings once.
inline void set_up_restaurant_printing_to(const Running& app, uint16_t port) {
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant(app));
  EXPECT_EQ(app.state().printer_host, "127.0.0.1");
  press(app.main, "Settings");
  ASSERT_TRUE(
      qt_driving::pump_until([&] { return qt_driving::input_labelled(app.main, "Printer port"); }));
  EXPECT_EQ(
      qt_driving::input_labelled(app.main, "Printer host / IP (leave blank to disable printing)")
          ->text()
          .toStdString(),
      "127.0.0.1");
  QLineEdit* e = qt_driving::input_labelled(app.main, "Printer port");
  EXPECT_EQ(e->text().toStdString(), "9100");
  e->setFocus();
  e->selectAll();
  qt_driving::type(e, std::to_string(port));
  ASSERT_EQ(e->text().toStdString(), std::to_string(port));
  press(app.main, "Save general settings");
  ASSERT_TRUE(qt_driving::pump_until([&] {
    return app.idle() && app.state().status == "General settings saved";
  })) << app.state().settings_error.value_or(app.state().status);
  ASSERT_EQ(app.state().printer_port, port);
}
