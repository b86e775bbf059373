// The register's tiles and the menu screen's rows settle at every size a main window from
// 1024 × 768 to 1400 × 900 gives them, with 1 to 40 items, with the scroll bar and without, in
// both languages: after a resize the event loop lays the list out a few times and then leaves it
// alone until something changes.

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/update.h"
#include "main_window.h"
#include "ui/qt/lazy_rows.h"

namespace {

// Counts the layout work that reaches a list: layout requests posted to it or its cells, and the
// resizes a pass makes. Passes that keep asking for more never let a round of the event loop
// end; past a bound the list's events are dropped, which ends it.
class LayoutWatch : public QObject {
 public:
  explicit LayoutWatch(QAbstractScrollArea* list) : list_(list) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~LayoutWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  LayoutWatch(const LayoutWatch&) = delete;
  LayoutWatch& operator=(const LayoutWatch&) = delete;

  // Runs rounds of the event loop until one lays nothing out in the list; false when that takes
  // more than `rounds` rounds or a round would never end.
  bool settles(int rounds) {
    bool settled = false;
    for (int round = 0; round < rounds && !settled && !stuck_; ++round) {
      count_ = 0;
      passes_ = 0;
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      settled = count_ == 0 && !stuck_;
    }
    stuck_ = false;
    passes_ = 0;
    return settled;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || (w != list_ && !list_->isAncestorOf(w))) return false;
    if (stuck_) return true;
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize) ++count_;
    if (w == list_->viewport() && e->type() == QEvent::Resize && ++passes_ > kPassesInARound)
      stuck_ = true;
    return false;
  }

 private:
  static constexpr int kPassesInARound = 100;
  QAbstractScrollArea* list_;
  int count_ = 0;
  int passes_ = 0;
  bool stuck_ = false;
};

struct Case {
  const char* name;
  Screen screen;
  Language language;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// `count` items, every fourth with a name of three to seven times the sample's, so that some rows
// of the menu screen wrap at some of the widths swept and not at others; a tile cuts it short.
std::vector<MenuItem> menu_of(int count) {
  std::vector<MenuItem> items = sample_menu(count);
  for (std::size_t i = 0; i < items.size(); i += 4) {
    const std::string name = items[i].name;
    for (std::size_t k = 0; k < 2 + i / 4 % 5; ++k) items[i].name += " " + name;
  }
  return items;
}

App screen_with(const Case& c, int items) {
  App app = admin_on(c.screen, c.language);
  app.service_type = ServiceType::Delivery;
  app.menu_items = menu_of(items);
  return app;
}

// The main window's lazy list or grid, alone in a window of its own, as its screen draws it.
ui::Element<Message> list_only(const App& app, ui::WindowId window) {
  return ui::Element<Message>(ui::find_node(view(app, window).share(), [](const ui::Node& n) {
    return n.kind == ui::Kind::LazyColumn || n.kind == ui::Kind::LazyGrid;
  }));
}

QSize list_size(App app, QSize window) {
  MainWindow main(std::move(app));
  main.window()->resize(window);
  for (int i = 0; i < 5; ++i) settle();
  return main.window()->findChild<ui::qt::LazyRows*>()->size();
}

// The smallest list the screen has in a 1024 × 768 window, with the table strip, the active
// orders and the status line of a busy register above it, and the largest in 1400 × 900, with
// none of them; a few pixels more on each side.
QRect swept_sizes(const Case& c) {
  App crowded = c.screen == Screen::Pos ? crowded_register(c.language) : screen_with(c, 40);
  const QSize small = list_size(std::move(crowded), QSize(1024, 768));
  const QSize large = list_size(screen_with(c, 40), QSize(1400, 900));
  return QRect(QPoint(small.width(), small.height()), QPoint(large.width(), large.height()))
      .adjusted(-8, -8, 8, 8);
}

class LazySettles : public testing::TestWithParam<Case> {};

TEST_P(LazySettles, AtEverySizeAMainWindowGivesWithAnyNumberOfItems) {
  const Case c = GetParam();
  const QRect sizes = swept_sizes(c);
  ASSERT_GT(sizes.width(), 300);
  ASSERT_GT(sizes.height(), 100);
  std::vector<std::string> unsettled;
  int with_bar = 0, without_bar = 0, not_taken = 0;
  for (int items = 1; items <= 40; ++items) {
    App app = screen_with(c, items);
    const ui::WindowId id = app.main_window;
    ui::qt::Program<App, Message> program(
        (test_application(), std::move(app)), update, list_only, title,
        [](const App&) { return ui::Subscription<Message>::none(); });
    program.start(id, window_settings(sizes.width(), sizes.height()), ui::Task<Message>::none());
    QWidget* window = program.runtime().window(id);
    settle();
    auto* list = window->findChild<ui::qt::LazyRows*>();
    ASSERT_NE(list, nullptr);
    // Painting plays no part in the layout and would take most of the sweep's time.
    window->setUpdatesEnabled(false);
    LayoutWatch watch(list);
    // Up one column of heights and down the next, so that each step changes one side by 4 px.
    auto first_unsettled = [&]() -> std::optional<QSize> {
      bool up = true;
      for (int w = sizes.left(); w <= sizes.right(); w += 4, up = !up)
        for (int k = 0; k <= sizes.height() / 4; ++k) {
          const QSize size(w, up ? sizes.top() + 4 * k : sizes.bottom() - 4 * k);
          window->resize(size);
          if (!watch.settles(6)) return size;
          if (list->size() != size) ++not_taken;
          (list->verticalScrollBar()->isVisible() ? with_bar : without_bar)++;
        }
      return std::nullopt;
    };
    if (auto size = first_unsettled())
      unsettled.push_back(fmt::format("{} items at {} × {}", items, size->width(), size->height()));
    window->close();
  }
  std::string listed;
  for (const std::string& u : unsettled) listed += u + "; ";
  EXPECT_TRUE(unsettled.empty()) << "laid out again and again: " << listed;
  EXPECT_EQ(not_taken, 0) << "sizes the list did not take";
  // The sweep meets both: lists that fit and lists that scroll.
  EXPECT_GT(with_bar, 0);
  EXPECT_GT(without_bar, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, LazySettles,
                         testing::Values(Case{"register_english", Screen::Pos, Language::English},
                                         Case{"register_lao", Screen::Pos, Language::Lao},
                                         Case{"menu_english", Screen::Menu, Language::English},
                                         Case{"menu_lao", Screen::Menu, Language::Lao}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
