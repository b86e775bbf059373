#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTimer>

#include "database/access/connection.h"
#include "database/access/statement.h"
#include "fresh_home.h"
#include "qt_driving.h"
#include "running.h"

using namespace qt_driving;
using namespace std::chrono_literals;

namespace {

using OneSalePerCart = FreshHome;

int64_t sales_in(const std::string& db_path) {
  auto c = db::connect_read_only(db_path);
  EXPECT_TRUE(c) << c.error();
  if (!c) return -1;
  auto n = db::query_value<int64_t>(*c, "SELECT count(*) FROM sales");
  EXPECT_TRUE(n) << n.error();
  return n.value_or(-1);
}

}  // namespace

// A slow disk keeps the checkout waiting while the cashier looks at the receipts and comes back
// to pay again: the cart is sold once.
TEST_F(OneSalePerCart, ASaleWaitingOnTheDiskIsNotPaidAgainFromAnotherScreen) {
  Running app(home_);
  set_up_restaurant(app);
  press(app.main, "Espresso");
  ASSERT_TRUE(pump_until([&] { return app.state().cart.size() == 1; }));
  const std::string db_path = app.state().db_path;

  // Another connection holds the write lock for two seconds, well within the checkout's wait.
  auto locker = db::connect(db_path);
  ASSERT_TRUE(locker) << locker.error();
  ASSERT_TRUE(db::execute(*locker, "BEGIN IMMEDIATE"));
  bool released = false;
  QTimer::singleShot(2s, [&] {
    (void)db::execute(*locker, "ROLLBACK");
    released = true;
  });

  press(app.main, "Pay & close order");
  EXPECT_EQ(app.state().status, "Saving sale locally…");
  press(app.main, "Receipts");
  // The receipts come back first; the checkout still waits.
  ASSERT_TRUE(pump_until([&] { return app.state().tasks_in_flight == 1 || released; }));
  press(app.main, "POS");
  ASSERT_TRUE(pump_until(
      [&] { return button(app.main, "Processing…") || button(app.main, "Pay & close order"); }));
  if (!released) {
    EXPECT_TRUE(app.state().busy);
    QPushButton* processing = button(app.main, "Processing…");
    EXPECT_TRUE(processing && !processing->isEnabled());
    EXPECT_FALSE(button(app.main, "Pay & close order"));
  }
  // The cashier presses pay again, and Enter.
  for (const char* pay : {"Pay & close order", "Processing…"})
    if (QPushButton* b = button(app.main, pay)) click(b);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(app.main, &enter);

  ASSERT_TRUE(pump_until([&] { return released && app.idle(); })) << app.state().status;
  EXPECT_EQ(sales_in(db_path), 1);
  EXPECT_TRUE(app.state().cart.empty());
  EXPECT_TRUE(label(app.main, "0 items"));
  EXPECT_TRUE(app.state().status.starts_with("Sale #1 ")) << app.state().status;
}
