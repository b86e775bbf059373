#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/update.h"
#include "app/windows/windows.h"
#include "application.h"
#include "events.h"
#include "screens/kitchen_display.h"
#include "screens/view.h"
#include "ui/qt/program.h"

namespace {

using Program = ui::qt::Program<App, Message>;

// `count` orders in the kitchen or ready, newest (highest id) first, as the store lists them.
std::vector<Order> kitchen_orders(int64_t count) {
  std::vector<Order> orders;
  orders.reserve(static_cast<size_t>(count));
  for (int64_t id = count; id >= 1; --id)
    orders.push_back(Order{.id = id,
                           .status = id % 2 ? OrderStatus::SentToKitchen : OrderStatus::Ready,
                           .service_type = ServiceType::Takeaway,
                           .table_number = std::nullopt,
                           .totals = {},
                           .updated_at = "2026-12-16 11:52:10",
                           .lines = {sample_line(1, "Strip dish", "no onion")}});
  return orders;
}

// The program's handlers, with the tasks they start left unrun: the windows show the state
// each message leaves.
ui::Task<Message> handle_only(App& app, Message m) {
  (void)update(app, std::move(m));
  app.busy = false;
  app.tasks_in_flight = 0;
  return ui::Task<Message>::none();
}

enum class Where { Register, Kitchen };

// The register or the kitchen display, at the program's size, on `count` orders.
struct Shown {
  Shown(Where screen, int64_t count)
      : id(ui::WindowId::unique()),
        program(
            (test_application(), with_orders(count, id)), handle_only,
            screen == Where::Register
                ? Program::View([](const App& a, ui::WindowId w) { return view(a, w); })
                : Program::View([](const App& a, ui::WindowId) { return kitchen_display_view(a); }),
            [](const App&, ui::WindowId) { return std::string("Orders"); },
            [](const App&) { return ui::Subscription<Message>::none(); }) {
    program.start(id, window_settings(kMainWindowWidth, kMainWindowHeight),
                  ui::Task<Message>::none());
    settle();
  }
  ~Shown() { window()->close(); }
  static App with_orders(int64_t count, ui::WindowId id) {
    App app = admin_on(Screen::Pos);
    app.main_window = id;
    app.open_orders = kitchen_orders(count);
    return app;
  }
  QWidget* window() { return program.runtime().window(id); }
  qsizetype widgets() { return window()->findChildren<QWidget*>().size(); }
  QLabel* label(const QString& text) {
    for (QLabel* l : window()->findChildren<QLabel*>())
      if (l->isVisible() && l->text() == text) return l;
    return nullptr;
  }
  QScrollBar* strip_bar() {
    for (QScrollArea* a : window()->findChildren<QScrollArea*>())
      if (a->inherits("ui::qt::LazyStrip")) return a->horizontalScrollBar();
    return nullptr;
  }
  ui::WindowId id;
  Program program;
};

struct Case {
  Where screen;
  const char* name;
  QString first_card, last_card;  // the newest order's title and the oldest's
};
const Case kCases[] = {{Where::Register, "register", "#10000 · Takeaway", "#1 · Takeaway"},
                       {Where::Kitchen, "kitchen display", "#10000", "#1"}};

// A thousand times the orders costs no more widgets than the window shows; every order is still
// there to scroll to.
TEST(OpenOrdersCost, TenThousandOrdersMakeNoMoreWidgetsThanTenAndAllScrollIntoView) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    qsizetype ten = 0;
    {
      Shown few(c.screen, 10);
      ten = few.widgets();
    }
    Shown many(c.screen, 10'000);
    EXPECT_LE(many.widgets(), ten + 20) << "10 orders: " << ten << " widgets";
    EXPECT_NE(many.label(c.first_card), nullptr);
    QScrollBar* bar = many.strip_bar();
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    settle();
    EXPECT_NE(many.label(c.last_card), nullptr) << "the oldest order at the end of the strip";
    EXPECT_LE(many.widgets(), ten + 20) << "scrolled to the end";
  }
}

// A change to one order patches its card; the cards around it keep their widgets, and a redraw
// of the whole list makes none.
TEST(OpenOrdersCost, AChangeToOneOrderKeepsTheOtherCardsWidgets) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Shown shown(c.screen, 10'000);
    const QString second = c.screen == Where::Register ? "#9999 · Takeaway" : "#9999";
    QLabel* before = shown.label(second);
    ASSERT_NE(before, nullptr);
    const qsizetype widgets = shown.widgets();
    std::vector<Order> changed = kitchen_orders(10'000);
    changed[0].status = OrderStatus::Billing;  // leaves the kitchen, stays in the strip
    shown.program.send(Message::OpenOrdersChanged{std::move(changed)});
    settle();
    EXPECT_EQ(shown.label(second), before);
    EXPECT_LE(shown.widgets(), widgets + 20);
  }
}

}  // namespace
