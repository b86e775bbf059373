#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "e2e/running.h"
#include "temp_folder.h"

namespace {

QRect room() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// Shown, with the frame the window system draws around it.
bool framed(const QWidget* w) {
  return w && w->isVisible() && w->frameGeometry() != w->geometry();
}

}  // namespace

// The program as main() starts it, on a 1024 × 768 screen: the main window opens at the screen's
// free area, frame and all, and so does the kitchen display where it is too wide; the customer
// display, which fits, keeps its size.
TEST(SmallScreen, EveryWindowOpensInsideTheScreen) {
  TempFolder home("qv-home");
  ASSERT_FALSE(home.path().empty());
  application();
  ASSERT_EQ(room().size(), QSize(1024, 768)) << "the test screen is not the small one";
  Running app(home.path());
  ASSERT_TRUE(qt_driving::pump_until([&] { return framed(app.main); }));
  qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(150));
  EXPECT_EQ(app.main->frameGeometry(), room());

  set_up_restaurant(app);
  press(app.main, "Kitchen");
  auto window = [&](const std::optional<ui::WindowId>& id) {
    return id ? app.program->runtime().window(*id) : nullptr;
  };
  QWidget* customer = nullptr;
  QWidget* kitchen = nullptr;
  ASSERT_TRUE(qt_driving::pump_until([&] {
    customer = window(app.state().customer_display_window);
    kitchen = window(app.state().kitchen_display_window);
    return framed(customer) && framed(kitchen);
  }));
  qt_driving::pump_until([] { return false; }, std::chrono::milliseconds(150));
  EXPECT_EQ(app.main->frameGeometry(), room()) << "the displays moved the main window";
  EXPECT_EQ(customer->size(), QSize(900, 700));
  EXPECT_TRUE(room().contains(customer->frameGeometry()));
  EXPECT_EQ(kitchen->height(), 750);
  EXPECT_EQ(kitchen->frameGeometry().width(), room().width());
  EXPECT_TRUE(room().contains(kitchen->frameGeometry()));
}
