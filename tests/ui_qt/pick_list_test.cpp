#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "../e2e/day_of_sales.h"
#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/windows/windows.h"
#include "application.h"
#include "events.h"
#include "main_window.h"
#include "one_window.h"
#include "screens/view.h"
#include "ui/qt/program.h"

namespace {

// Notches down, then as many up.
void wheel_over(QWidget* w, int notches) {
  for (int dy : {-120, 120})
    for (int i = 0; i < notches; ++i) wheel_once(w, dy);
}

QComboBox* shown_pick_list(QWidget* window) {
  for (QComboBox* c : window->findChildren<QComboBox*>())
    if (c->isVisible()) return c;
  return nullptr;
}

struct Case {
  const char* name;
  App app;
};

std::vector<Case> every_pick_list() {
  App split = crowded_register();
  split.split_dialog = SplitDialog{.quantities = {1, 0, 0, 0, 0, 0}};
  App refund = admin_on(Screen::Report);
  refund.report = day_of_sales::report();
  refund.refund_dialog = day_of_sales::refund_too_large();
  App menu_form = admin_on(Screen::Menu);
  menu_form.menu_items = sample_menu(12);
  menu_form.categories = {{1, "Bakery"}, {2, "Coffee"}, {3, "Drinks"}};
  menu_form.menu_item_form = MenuItemForm{.mode = FormModeEdit{2},
                                          .name = menu_form.menu_items[1].name,
                                          .category = menu_form.categories[1],
                                          .price_text = "3.75"};
  return {{"register's payment method", crowded_register()},
          {"split dialog's payment method", split},
          {"refund dialog's method", refund},
          {"menu form's category", menu_form}};
}

// Every pick list of the program keeps its choice and sends nothing when the wheel turns over
// it; only opening it and choosing, or the keys while it has the focus, change it.
TEST(PickList, NoPickListOfTheProgramChangesOnTheWheel) {
  for (Case& c : every_pick_list()) {
    std::vector<Message> sent;
    MainWindow main(std::move(c.app), [&sent](App&, Message m) {
      sent.push_back(std::move(m));
      return ui::Task<Message>::none();
    });
    QComboBox* pick = shown_pick_list(main.window());
    ASSERT_NE(pick, nullptr) << c.name;
    const int chosen = pick->currentIndex();
    wheel_over(pick, 3);
    EXPECT_EQ(pick->currentIndex(), chosen) << c.name;
    EXPECT_TRUE(sent.empty()) << c.name << ": " << sent.size() << " messages";
  }
}

struct Chosen {
  std::string option;
};

// A pick list in the middle of a page taller than the window.
ui::Element<Chosen> long_page(const Chosen& s, ui::WindowId) {
  return ui::scrollable<Chosen>(
      ui::column<Chosen>({ui::space<Chosen>().height(400),
                          ui::pick_list<Chosen>({"Cash", "Card", "Other"}, s.option,
                                                [](std::string o) { return Chosen{std::move(o)}; })
                              .id("pick"),
                          ui::space<Chosen>().height(800)}));
}

// The wheel over a pick list scrolls the page around it; the keys change it while it has the
// focus, and that choice is sent.
TEST(PickList, TheWheelOverAPickListScrollsThePageAndTheKeysStillChoose) {
  OneWindow<Chosen, Chosen> window(Chosen{"Cash"}, keep_last<Chosen>, long_page);
  auto* pick = window.widget<QComboBox>("pick");
  ASSERT_NE(pick, nullptr);
  QScrollArea* page = window.window()->findChild<QScrollArea*>();
  ASSERT_NE(page, nullptr);
  page->verticalScrollBar()->setValue(200);
  settle();
  wheel_once(pick, -120);
  EXPECT_GT(page->verticalScrollBar()->value(), 200);
  EXPECT_EQ(pick->currentText(), "Cash");
  EXPECT_EQ(window.state().option, "Cash");

  pick->setFocus();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(pick, &key);
  settle();
  EXPECT_EQ(window.state().option, "Card");
}

// The refund dialog gives its amount input and its method pick list one padding: they are as
// high as each other.
TEST(PickListPadding, APickListIsAsHighAsAnInputWithItsPadding) {
  App app = admin_on(Screen::Report);
  app.report = day_of_sales::report();
  app.refund_dialog = day_of_sales::refund_too_large();
  MainWindow main(std::move(app));
  QComboBox* method = shown_pick_list(main.window());
  QLineEdit* amount = nullptr;
  for (QLineEdit* e : main.window()->findChildren<QLineEdit*>())
    if (e->isVisible() && e->placeholderText() == "0.00") amount = e;
  ASSERT_TRUE(method && amount);
  EXPECT_NEAR(method->height(), amount->height(), 2);
}

}  // namespace
