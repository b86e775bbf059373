#include "main_program/main_program.h"

#include <utility>

#include "app/message.h"
#include "app/session/startup_tasks.h"
#include "app/update.h"
#include "app/windows/windows.h"
#include "screens/view.h"
#include "ui/qt/program.h"

MainProgram::MainProgram(App initial)
    : program_(std::make_unique<ui::qt::Program<App, Message>>(std::move(initial), update, view,
                                                               title, subscription)) {}

MainProgram::~MainProgram() = default;

void MainProgram::start(ui::WindowSettings main_window) {
  program_->start(state().main_window, std::move(main_window), boot_task(state()));
}

void MainProgram::show(ui::WindowSettings main_window) {
  program_->start(state().main_window, std::move(main_window), ui::Task<Message>::none());
}

void MainProgram::send(Message message) {
  program_->send(std::move(message));
}

const App& MainProgram::state() const {
  return program_->state();
}

ui::qt::Runtime& MainProgram::runtime() {
  return program_->runtime();
}
