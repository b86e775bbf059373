// update and view only change and read the state: the store, the printer and the files are
// touched by tasks alone. Every message kind goes through update in a few states while the
// database folder and a printer listener are watched.

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "app/message.h"
#include "app/session/startup_tasks.h"
#include "app/state.h"
#include "app/update.h"
#include "driver.h"
#include "screens/view.h"
#include "ui/task.h"

namespace fs = std::filesystem;

namespace {

// One message of every kind, with plain payloads.
template <size_t... I>
std::vector<Message> every_kind(ui::WindowId window, std::index_sequence<I...>) {
  std::vector<Message> out;
  auto add = [&]<size_t Tag>(std::integral_constant<size_t, Tag>) {
    using Kind = std::variant_alternative_t<Tag, Message::Variant>;
    if constexpr (std::is_same_v<Kind, Message::WindowClosed>)
      out.push_back(Kind{window});
    else if constexpr (std::is_same_v<Kind, Message::KeyPressed>)
      out.push_back(Kind{ui::Key::Enter, "", {}, window});
    else
      out.push_back(Kind{});
  };
  (add(std::integral_constant<size_t, I>{}), ...);
  return out;
}

std::vector<Message> every_kind(ui::WindowId window) {
  return every_kind(window, std::make_index_sequence<kMessageKinds>{});
}

class NoWorkInUpdate : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener_, 8), 0);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  void TearDown() override {
    close(listener_);
    TempFolderTest::TearDown();
  }

  App loading() const { return loading_app("127.0.0.1", port_); }

  // Signed in as an administrator with something in every list and every dialog open.
  App ready() const {
    App app = loading();
    app.tasks_in_flight = 0;
    app.busy = false;
    app.auth_mode = AuthMode::SignedIn;
    User ana;
    ana.id = 1;
    ana.username = "ana";
    ana.role = UserRole::Admin;
    app.current_user = ana;
    MenuItem rice;
    rice.id = 1;
    rice.name = "Sticky rice";
    rice.price_cents = 1500;
    app.menu_items = {rice};
    app.cart = {OrderLine{rice, "", 2}};
    app.active_order_id = 7;
    app.active_order_lines = app.cart;
    Order held;
    held.id = 7;
    held.lines = app.cart;
    app.open_orders = {held};
    DiningTable table;
    table.id = 1;
    table.number = 1;
    table.seats = 4;
    app.tables = {table};
    app.users = {*app.current_user};
    app.username_input = "ana";
    app.password_input = "correct horse";
    app.opening_float_input = "100";
    app.restore_path_input = (dir_ / "backup.db").string();
    app.report = ReportData{};
    app.void_dialog_order_id = 7;
    app.void_reason_input = "mistake";
    app.refund_dialog = RefundDialog{.sale_id = 3, .total_cents = 1500, .amount_text = "1"};
    app.split_dialog = SplitDialog{.quantities = {1}};
    app.menu_item_form = MenuItemForm{.name = "Tea", .price_text = "2"};
    app.table_form = TableForm{.number_text = "2"};
    return app;
  }

  bool untouched() const { return fs::is_empty(dir_) && !printer_contacted(); }
  bool printer_contacted() const {
    int conn = accept(listener_, nullptr, nullptr);
    if (conn < 0) return false;
    close(conn);
    return true;
  }

  int listener_ = -1;
  uint16_t port_ = 0;
};

}  // namespace

TEST_F(NoWorkInUpdate, EveryMessageInEveryStateLeavesStoreFilesAndPrinterAlone) {
  for (App start : {loading(), ready()}) {
    for (const Message& message : every_kind(start.main_window)) {
      App app = start;
      ui::Task<Message> task = update(app, message);
      for (ui::WindowId w : {app.main_window, ui::WindowId::unique()}) (void)view(app, w);
      ASSERT_TRUE(untouched()) << "tag " << message.index();
    }
  }
}

TEST_F(NoWorkInUpdate, TheWorkHappensWhenTheTaskRuns) {
  App app = loading();
  ui::Task<Message> boot = boot_task(app);
  ASSERT_TRUE(untouched());

  Driver driver(std::move(app));
  driver.boot();
  EXPECT_TRUE(fs::exists(dir_ / "quorvanta.db"));
  const auto& delivered = driver.handled();
  ASSERT_GE(delivered.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Message::WindowOpened>(delivered[0]));
  const auto& loaded = std::get<Message::InitialDataLoaded>(delivered[1]);
  ASSERT_TRUE(loaded.result) << loaded.result.error();
  EXPECT_FALSE(loaded.result->users_exist);
}
