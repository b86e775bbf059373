#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/update.h"
#include "app/windows/windows.h"
#include "application.h"
#include "events.h"
#include "screens/view.h"
#include "ui/qt/program.h"

namespace {

using Program = ui::qt::Program<App, Message>;

// The program's handlers, with the tasks they start left unrun.
ui::Task<Message> handle_only(App& app, Message m) {
  (void)update(app, std::move(m));
  app.busy = false;
  app.tasks_in_flight = 0;
  return ui::Task<Message>::none();
}

Order held(int64_t id, std::optional<TableNumber> table, OrderStatus status) {
  return Order{.id = id,
               .status = status,
               .service_type = table ? ServiceType::DineIn : ServiceType::Takeaway,
               .table_number = table,
               .totals = {},
               .updated_at = "2026-12-16T11:52:10",
               .lines = {sample_line(1, "Strip dish")}};
}

// Three orders held at lunchtime, none in the cart.
std::vector<Order> three_orders() {
  return {held(41, 2, OrderStatus::Open), held(40, 4, OrderStatus::SentToKitchen),
          held(39, std::nullopt, OrderStatus::Ready)};
}

App register_of(Language language) {
  App app = admin_on(Screen::Pos, language);
  app.open_orders = three_orders();
  for (TableNumber n = 1; n <= 6; ++n)
    app.tables.push_back(DiningTable{
        .id = n, .number = n, .seats = 4, .status = TableStatus::Vacant, .active_order_id = {}});
  return app;
}

std::vector<Order> with_status(std::vector<Order> orders, int64_t id, OrderStatus status) {
  for (Order& o : orders)
    if (o.id == id) o.status = status;
  return orders;
}

std::vector<Order> with_one_more(std::vector<Order> orders) {
  orders.insert(orders.begin(), held(42, 5, OrderStatus::Open));
  return orders;
}

// Each step changes what some cards hold while their ids stay, or what a cell shows.
struct Step {
  const char* name;
  Message message;
};
const Step kSteps[] = {
    {"merge chosen", Message::MergeSourceSelected{41}},
    {"merge target chosen again", Message::MergeSourceSelected{39}},
    {"merge cancelled", Message::MergeSourceSelected{std::nullopt}},
    {"move chosen", Message::MoveOrderPressed{40}},
    {"move cancelled", Message::MoveCancelled{}},
    {"resumed into the cart", Message::ResumeOrderPressed{40}},
    {"kitchen status changed",
     Message::OpenOrdersChanged{with_status(three_orders(), 41, OrderStatus::Billing)}},
    {"kitchen status changed back", Message::OpenOrdersChanged{three_orders()}},
    // The new card takes a cell that showed another order, with other buttons.
    {"an order added in front", Message::OpenOrdersChanged{with_one_more(three_orders())}},
};

struct Strip {
  explicit Strip(Language language)
      : id(ui::WindowId::unique()),
        program((test_application(), with_window(register_of(language), id)), handle_only, view,
                [](const App&, ui::WindowId) { return std::string("Orders"); },
                [](const App&) { return ui::Subscription<Message>::none(); }) {
    program.start(id, window_settings(1366, 768), ui::Task<Message>::none());
    settle();
  }
  ~Strip() { program.runtime().window(id)->close(); }
  static App with_window(App app, ui::WindowId id) {
    app.main_window = id;
    return app;
  }
  // The cards in view, left to right: the cells of a sideways strip that hold buttons (the
  // move picker's cells are buttons).
  std::vector<QWidget*> cards() {
    std::vector<QWidget*> out;
    for (QScrollArea* a : program.runtime().window(id)->findChildren<QScrollArea*>()) {
      if (!a->inherits("ui::qt::LazyStrip")) continue;
      for (QWidget* w : a->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->findChildren<QAbstractButton*>().isEmpty()) out.push_back(w);
      if (!out.empty()) break;
    }
    std::ranges::sort(out, {}, [](QWidget* w) { return w->x(); });
    return out;
  }
  ui::WindowId id;
  Program program;
};

// What a cut card shows: a button or a text narrower than its words, or standing out of its
// card, or a card over the next one.
void expect_whole_cards(const std::vector<QWidget*>& cards) {
  ASSERT_GE(cards.size(), 2u);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    QWidget* card = cards[i];
    if (i + 1 < cards.size()) {
      EXPECT_LT(card->geometry().right(), cards[i + 1]->x()) << "card " << i << " under the next";
    }
    for (QWidget* w : card->findChildren<QWidget*>()) {
      auto* button = qobject_cast<QAbstractButton*>(w);
      auto* label = qobject_cast<QLabel*>(w);
      if (!w->isVisible() || (!button && !label)) continue;
      const QString words = button ? button->text() : label->text();
      const QRect in_card(w->mapTo(card, QPoint(0, 0)), w->size());
      EXPECT_TRUE(card->rect().contains(in_card)) << words.toStdString() << " leaves card " << i;
      EXPECT_GE(w->width(), w->sizeHint().width()) << words.toStdString() << " is cut";
    }
  }
}

TEST(OrderCardFit, EveryCardIsMeasuredAgainWhenItsButtonsChange) {
  for (Language language : {Language::English, Language::Lao}) {
    SCOPED_TRACE(language == Language::Lao ? "Lao" : "English");
    Strip strip(language);
    expect_whole_cards(strip.cards());
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.name);
      strip.program.send(step.message);
      settle();
      expect_whole_cards(strip.cards());
    }
  }
}

}  // namespace
