#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "../e2e/signed_in.h"
#include "app/windows.h"
#include "application.h"
#include "screens/view.h"
#include "ui/qt/program.h"

namespace {

OrderLine cart_line(int64_t id, std::string name, std::string modifiers = {}) {
  return OrderLine{.item = MenuItem{.id = id,
                                    .name = std::move(name),
                                    .category_id = 1,
                                    .category = "Mains",
                                    .price_cents = 300 + 50 * id},
                   .modifiers = std::move(modifiers),
                   .quantity = 2};
}

// Six lines in the cart, the saved order among four in the strip: the crowded register that
// once squeezed the cart to a line and pushed the last button out of reach.
App crowded_register() {
  App app = signed_in_admin(Screen::Pos, Language::English);
  for (int64_t i = 1; i <= 6; ++i)
    app.cart.push_back(cart_line(i, "Cart dish " + std::to_string(i), i % 2 ? "no onion" : ""));
  for (int64_t id = 41; id > 37; --id)
    app.open_orders.push_back(Order{.id = id,
                                    .status = OrderStatus::Open,
                                    .service_type = ServiceType::DineIn,
                                    .table_number = static_cast<TableNumber>(id - 36),
                                    .totals = {},
                                    .updated_at = "2026-12-16T11:52:10",
                                    .lines = {cart_line(1, "Strip dish")}});
  app.active_order_id = 41;
  app.selected_table = 5;
  return app;
}

QScrollArea* scroller_around(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
  return nullptr;
}

template <class W>
W* shown(QWidget* window, const QString& text) {
  for (W* w : window->findChildren<W*>()) {
    if (!w->isVisible()) continue;
    if constexpr (std::is_same_v<W, QPushButton>)
      for (QLabel* l : w->template findChildren<QLabel*>())
        if (l->text() == text) return w;
    if (w->text() == text) return w;
  }
  return nullptr;
}

TEST(PosOrderColumn, CartKeepsItsRoomAndVoidOrderIsReachableInTheMainWindow) {
  test_application();
  App app = crowded_register();
  const ui::WindowId id = app.main_window;
  ui::qt::Program<App, Message> program(
      std::move(app), [](App&, Message) { return ui::Task<Message>::none(); }, view, title,
      [](const App&) { return ui::Subscription<Message>::none(); });
  program.start(id, window_settings(kMainWindowWidth, kMainWindowHeight),
                ui::Task<Message>::none());
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QWidget* window = program.runtime().window(id);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->size(), QSize(kMainWindowWidth, kMainWindowHeight));

  QScrollArea* cart = scroller_around(shown<QLabel>(window, "Cart dish 1"));
  ASSERT_NE(cart, nullptr);
  EXPECT_GE(cart->viewport()->height(), 250);

  QPushButton* void_order = shown<QPushButton>(window, "Void order");
  ASSERT_NE(void_order, nullptr);
  QScrollArea* column = scroller_around(cart);
  ASSERT_NE(column, nullptr);
  column->ensureWidgetVisible(void_order);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QRect in_view(void_order->mapTo(column->viewport(), QPoint(0, 0)), void_order->size());
  EXPECT_TRUE(column->viewport()->rect().contains(in_view))
      << in_view.y() << "+" << in_view.height() << " in " << column->viewport()->height();
}

}  // namespace
