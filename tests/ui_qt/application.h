#pragma once

#include "ui/qt/runtime.h"
#include "ui/qt/theme.h"

// The one application object of the test process, set up as the program sets it up.
inline ui::qt::Application& test_application() {
  static int argc = 1;
  static char name[] = "test_ui_qt";
  static char* argv[] = {name, nullptr};
  static ui::qt::Application* app = [] {
    auto* a = new ui::qt::Application(argc, argv);
    ui::qt::apply_settings(*a, ui::qt::Settings{});
    return a;
  }();
  return *app;
}
