#pragma once

#include <algorithm>
#include <any>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/message.h"
#include "app/session/startup_tasks.h"
#include "app/state.h"
#include "app/update.h"
#include "app/windows/windows.h"
#include "screens/view.h"
#include "temp_folder.h"
#include "ui/query.h"
#include "ui/task.h"

// The application without a display: each message goes through update, the tasks it returns
// run inline (batches in order) and their messages are handled in turn, until nothing is left
// or the program has ended. Window, focus and exit operations are recorded.
// While replies are held, a task's job does not run until the test delivers it, so replies
// come late and in the order the test chooses.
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

  // Hands the message to update and gives back its task without running it.
  ui::Task<Message> send_only(Message message) {
    handled_.push_back(message);
    return update(app_, std::move(message));
  }

  // A window closed and a key pressed the way the user would: the event goes through the
  // subscription.
  void close_window(ui::WindowId id) {
    open_windows_.erase(id);
    for (Message& m : subscription(app_).window_closed_messages(id))
      pending_.push_back(std::move(m));
    drain();
  }
  void press_in(ui::WindowId window, ui::Key key, ui::Modifiers modifiers = {}) {
    ui::KeyEvent event;
    event.key = key;
    event.modifiers = modifiers;
    event.window = window;
    for (Message& m : subscription(app_).key_messages(event)) pending_.push_back(std::move(m));
    drain();
  }
  void press(ui::Key key, ui::Modifiers modifiers = {}) {
    press_in(app_.main_window, key, modifiers);
  }

  // What the user does on the main window's current view: type into the input with that
  // placeholder, press the button showing that label. Fails the test when there is no such
  // control or it sends nothing.
  void type(std::string_view placeholder, std::string text) {
    auto input = ui::find_by_placeholder(main_view(), placeholder);
    ASSERT_TRUE(input) << "no input \"" << placeholder << "\"";
    auto m = input->input_message(std::move(text));
    ASSERT_TRUE(m) << "input \"" << placeholder << "\" is read-only";
    send(std::move(*m));
  }
  void click(std::string_view label) {
    auto button = ui::find_button(main_view(), label);
    ASSERT_TRUE(button) << "no button \"" << label << "\"";
    auto m = button->press_message();
    ASSERT_TRUE(m) << "button \"" << label << "\" is disabled";
    send(std::move(*m));
  }

  // From now on every task's job waits until delivered.
  void hold_replies(bool hold = true) { holding_ = hold; }
  // The jobs waiting, oldest first.
  size_t held() const { return held_.size(); }
  // Those of them the application waits for: all but background work.
  size_t held_waited_for() const {
    return static_cast<size_t>(
        std::ranges::count_if(held_, [](const Held& h) { return !h.job.background; }));
  }
  // The place among the waiting jobs of the first one started by a message of that kind, or
  // held() when there is none.
  template <class Kind>
  size_t held_from() const {
    auto it = std::ranges::find(held_, message_tag<Kind>(), &Held::started_by);
    return static_cast<size_t>(it - held_.begin());
  }
  // Runs that waiting job now and handles its reply and everything that follows.
  void deliver(size_t index = 0) {
    ASSERT_LT(index, held_.size()) << "no reply held there";
    ui::op::Perform job = std::move(held_[index].job);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    hand(ui::run_job(job));
    drain();
  }
  template <class Kind>
  void deliver_from() {
    deliver(held_from<Kind>());
  }
  // Every waiting job, oldest first, and those their replies start, until none waits.
  void deliver_all() {
    while (!held_.empty() && !exited()) deliver(0);
  }
  // Forgets a waiting job, as if it never answered.
  void drop(size_t index = 0) {
    ASSERT_LT(index, held_.size());
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  App& app() { return app_; }
  ui::Element<Message> view(ui::WindowId window) const { return ::view(app_, window); }
  ui::Element<Message> main_view() const { return view(app_.main_window); }
  // Every message update saw, in order.
  const std::vector<Message>& handled() const { return handled_; }
  // Window and focus operations the tasks asked for, in order.
  const std::vector<ui::Operation>& operations() const { return operations_; }
  template <class Op>
  std::vector<Op> operations_of() const {
    std::vector<Op> out;
    for (const auto& o : operations_)
      if (const Op* p = std::get_if<Op>(&o)) out.push_back(*p);
    return out;
  }
  // Opened by a task and not closed since.
  const std::set<ui::WindowId>& open_windows() const { return open_windows_; }
  bool exited() const { return !operations_of<ui::op::Exit>().empty(); }

 private:
  void drain() {
    while (!pending_.empty() && !exited()) {
      Message next = std::move(pending_.front());
      pending_.pop_front();
      run(send_only(std::move(next)));
    }
  }

  // As ui::run_sync runs a task, except that a job may be held back.
  void run(const ui::Task<Message>& task) {
    const size_t started_by = handled_.empty() ? kMessageKinds : handled_.back().index();
    for (const ui::Operation& o : task.operations()) {
      if (const auto* job = std::get_if<ui::op::Perform>(&o)) {
        if (holding_)
          held_.push_back({*job, started_by});
        else
          hand(ui::run_job(*job));
        continue;
      }
      record(o);
      if (const auto* w = std::get_if<ui::op::OpenWindow>(&o); w && w->on_opened)
        hand(w->on_opened(w->id));
    }
  }
  void hand(const ui::ErasedMessage& m) {
    if (const Message* p = std::any_cast<Message>(&m)) pending_.push_back(*p);
  }

  void record(const ui::Operation& o) {
    operations_.push_back(o);
    if (const auto* open = std::get_if<ui::op::OpenWindow>(&o)) open_windows_.insert(open->id);
    if (std::holds_alternative<ui::op::Exit>(o)) open_windows_.clear();
  }

  struct Held {
    ui::op::Perform job;
    size_t started_by;  // the tag of the message whose handling started it
  };

  App app_;
  bool holding_ = false;
  std::vector<Held> held_;
  std::deque<Message> pending_;
  std::vector<Message> handled_;
  std::vector<ui::Operation> operations_;
  std::set<ui::WindowId> open_windows_;
};

// A fresh folder per test, removed afterwards; the database file inside it does not exist yet.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  std::string db_path() const { return (dir_ / "quorvanta.db").string(); }
  // A first start that creates the administrator "admin"; the driver is left signed in.
  Driver set_up_restaurant(const std::string& password) const {
    Driver d = start();
    d.send(Message::SetupRestaurantNameChanged{"Lanxang Kitchen"});
    d.send(Message::SetupRestaurantPhoneChanged{"020 5555 1234"});
    d.send(Message::SetupAdminNameChanged{"Noy Admin"});
    d.send(Message::AuthUsernameChanged{"admin"});
    d.send(Message::AuthPasswordChanged{password});
    d.send(Message::SetupConfirmPasswordChanged{password});
    d.send(Message::SetupSubmitted{});
    EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
    return d;
  }
  // The same first start typed into the setup card and submitted with its button.
  Driver set_up_through_the_card(const std::string& password) const {
    Driver d = start();
    d.type("My Restaurant", "Lanxang Kitchen");
    d.type("Owner name", "Noy Admin");
    d.type("owner", "admin");
    d.type("At least 8 characters", password);
    d.type("Repeat password", password);
    d.click("Create restaurant");
    return d;
  }
  // A booted program on this folder's file.
  Driver start() const {
    Driver d(loading_app());
    d.boot();
    return d;
  }
  App loading_app(std::optional<std::string> printer_host = std::nullopt,
                  uint16_t printer_port = 9100) const {
    return loading_app_at(db_path(), std::move(printer_host), printer_port);
  }
  static App loading_app_at(std::string path,
                            std::optional<std::string> printer_host = std::nullopt,
                            uint16_t printer_port = 9100) {
    return initial_app({.db_path = std::move(path),
                        .main_window = ui::WindowId::unique(),
                        .printer_host = std::move(printer_host),
                        .printer_port = printer_port});
  }

  TempFolder folder_{"qv-app"};
  std::filesystem::path dir_ = folder_.path();
};
