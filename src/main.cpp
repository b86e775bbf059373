#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <fmt/core.h>
#include <QtGlobal>

#include "app/message.h"
#include "app/session/startup_tasks.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/update.h"
#include "app/windows/windows.h"
#include "files/private_files.h"
#include "screens/view.h"
#include "ui/qt/program.h"

int main(int, char** argv) {
  // Qt would read its own options from the command line; the program takes none.
  int argc = 1;
  char* args[] = {argv[0], nullptr};

  // Qt aborts when it cannot start its platform; find that out first and say why.
  if (auto reason = ui::qt::gui_unavailable(argc, args)) {
    fmt::print(stderr, "Error: {}\n", *reason);
    return 1;
  }

  // The program prints nothing while it works, Qt's own notes included; only a failure that
  // ends the process says why.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) return;
    // Returning would let Qt abort and dump core; a toolkit that cannot go on ends with status 1.
    fmt::print(stderr, "Error: {}\n", text.toStdString());
    std::fflush(stderr);
    std::_Exit(1);
  });

  std::filesystem::path folder = data_folder(home_folder());
  (void)make_private_folder(folder);  // opening the database reports an unusable folder

  App app = initial_app({
      .db_path = database_path(folder),
      .main_window = ui::WindowId::unique(),
      .printer_host = startup_printer_host(environment_value("POS_PRINTER_HOST")),
      .printer_port = startup_printer_port(environment_value("POS_PRINTER_PORT")),
  });
  ui::WindowId main_window = app.main_window;
  ui::Task<Message> boot = boot_task(app);
  return ui::qt::run<App, Message>(argc, args, ui::qt::Settings{}, std::move(app), update, view,
                                   title, subscription, std::move(boot), main_window,
                                   main_window_settings());
}
