#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/load.h"
#include "app/message.h"
#include "app/state.h"
#include "app/update.h"
#include "app/view.h"
#include "ui/task.h"

// The application without a display: each message goes through update, the tasks it returns
// run inline and their messages are handled in turn, until nothing is left.
class Driver {
 public:
  explicit Driver(App app) : app_(std::move(app)) {}

  // Runs the start-up: the main window's opening and the first load.
  void boot() {
    run(boot_task(app_));
    drain();
  }

  void send(Message message) {
    pending_.push_back(std::move(message));
    drain();
  }

  App& app() { return app_; }
  ui::Element<Message> view(ui::WindowId window) const { return ::view(app_, window); }
  ui::Element<Message> main_view() const { return view(app_.main_window); }
  // Every message update saw, in order.
  const std::vector<Message>& handled() const { return handled_; }
  // Window and focus operations the tasks asked for, in order.
  const std::vector<ui::Operation>& operations() const { return operations_; }
  bool exited() const {
    for (const auto& o : operations_)
      if (std::holds_alternative<ui::op::Exit>(o)) return true;
    return false;
  }

 private:
  void drain() {
    while (!pending_.empty()) {
      Message next = std::move(pending_.front());
      pending_.pop_front();
      handled_.push_back(next);
      run(update(app_, std::move(next)));
    }
  }

  void run(const ui::Task<Message>& task) {
    ui::run_sync<Message>(
        task, [&](Message m) { pending_.push_back(std::move(m)); },
        [&](const ui::Operation& o) { operations_.push_back(o); });
  }

  App app_;
  std::deque<Message> pending_;
  std::vector<Message> handled_;
  std::vector<ui::Operation> operations_;
};

// A fresh folder per test, removed afterwards; the database file inside it does not exist yet.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-app-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string db_path() const { return (dir_ / "quorvanta.db").string(); }
  App loading_app(std::optional<std::string> printer_host = std::nullopt,
                  uint16_t printer_port = 9100) const {
    return initial_app({.db_path = db_path(),
                        .main_window = ui::WindowId::unique(),
                        .printer_host = std::move(printer_host),
                        .printer_port = printer_port});
  }

  std::filesystem::path dir_;
};
