#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "app/startup.h"
#include "app/state.h"
#include "fresh_home.h"
#include "qt_driving.h"
#include "running.h"
#include "screens/common/widgets.h"

namespace fs = std::filesystem;

// The program as main() builds it, in this process, so that the test can type and click into
// its real widgets. The home folder is a fresh temporary one.
class FirstRun : public FreshHome {};

using namespace qt_driving;

TEST_F(FirstRun, SetupSignsTheAdministratorInAndOpensTheCustomerDisplay) {
  const fs::path folder = data_folder(home_folder());
  ASSERT_EQ(folder, home_ / "Library/Application Support/Quorvanta");
  Running app(home_, std::nullopt, kDefaultPrinterPort);
  QWidget* main = app.main;
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(pump_until([&] { return label(main, "Set up your restaurant"); }))
      << "status: " << app.state().status;
  EXPECT_TRUE(fs::is_regular_file(folder / "quorvanta.db"));

  // Lao on the card, in the Lao font.
  ASSERT_TRUE(button(main, "ລາວ"));
  click(button(main, "ລາວ"));
  ASSERT_TRUE(pump_until([&] { return label(main, "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ"); }));
  QLabel* lao_title = label(main, "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ");
  EXPECT_EQ(lao_title->font().family(), qs(std::string(LAO_FONT)));
  EXPECT_EQ(QFontInfo(lao_title->font()).family(), qs(std::string(LAO_FONT)));
  EXPECT_TRUE(button(main, "✓ ລາວ"));
  ASSERT_TRUE(input(main, "ຮ້ານອາຫານຂອງຂ້ອຍ"));
  EXPECT_EQ(QFontInfo(input(main, "ຮ້ານອາຫານຂອງຂ້ອຍ")->font()).family(), qs(std::string(LAO_FONT)));
  click(button(main, "English"));
  ASSERT_TRUE(pump_until([&] { return label(main, "Set up your restaurant"); }));

  const std::pair<const char*, const char*> fields[] = {{"My Restaurant", "Mekong Grill"},
                                                        {"Owner name", "Ann Vongsa"},
                                                        {"owner", "ann"},
                                                        {"At least 8 characters", "secret123"},
                                                        {"Repeat password", "secret123"}};
  for (const auto& [placeholder, text] : fields)
    ASSERT_NO_FATAL_FAILURE(fill(main, placeholder, text));
  EXPECT_EQ(app.state().admin_name_input, "Ann Vongsa");
  EXPECT_EQ(app.state().confirm_password_input, "secret123");

  QPushButton* create = button(main, "Create restaurant");
  ASSERT_NE(create, nullptr);
  click(create);
  ASSERT_TRUE(pump_until([&] { return button(main, "Sign out") && !app.state().busy; }))
      << "error: " << failure_text(app.state().auth_error) << "; status " << app.state().status;
  EXPECT_TRUE(label(main, "Ann Vongsa · admin"));
  // An administrator's bar is the widest; at the opening size every control of it lies inside
  // the window, and signing in did not change the window's size.
  QApplication::processEvents();
  EXPECT_EQ(main->size(), QSize(1280, 800));
  for (const char* b : {"● POS", "Receipts", "Shifts", "Menu", "Users", "Report", "Tables",
                        "Settings", "Customer", "Kitchen", "Sign out"}) {
    QPushButton* control = button(main, b);
    ASSERT_TRUE(control) << b;
    const QRect at(control->mapTo(main, QPoint(0, 0)), control->size());
    EXPECT_TRUE(main->rect().contains(at)) << b << " at " << at.x() << ".." << at.right();
  }

  ASSERT_TRUE(pump_until([&] {
    const auto& id = app.state().customer_display_window;
    return id && label(app.program->runtime().window(*id), "Fresh food, prepared for you");
  }));
  QWidget* customer = app.program->runtime().window(*app.state().customer_display_window);
  EXPECT_TRUE(customer->isVisible());
  EXPECT_TRUE(label(customer, "Welcome — your order will appear here"));
}
