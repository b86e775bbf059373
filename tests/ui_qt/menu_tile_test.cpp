#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>

#include "../e2e/signed_in.h"
#include "app/message.h"
#include "app/windows/windows.h"
#include "application.h"
#include "screens/view.h"
#include "ui/qt/program.h"
#include "ui/qt/widgets.h"
#include "util/money.h"

namespace {

const std::string kShort = "Tea";
const std::string kLongEnglish =
    "Iced coffee with condensed milk, grass jelly, palm sugar syrup and a scoop of coconut ice "
    "cream on the side";
const std::string kLongLao = "ເຂົ້າຜັດໝູໃສ່ໄຂ່ດາວ ແລະ ຜັກສົດ ກັບ ນ້ຳແກງ ແລະ ແຈ່ວບອງ ຂອງ ຮ້ານ ເຮົາ ທີ່ ເຮັດ ທຸກ ມື້";

std::vector<MenuItem> tile_menu() {
  return {
      {.id = 1, .name = kShort, .category_id = 1, .category = "Drinks", .price_cents = 150},
      {.id = 2,
       .name = kLongEnglish,
       .category_id = 1,
       .category = "Drinks and desserts of the house, served all day",
       .price_cents = 450},
      {.id = 3,
       .name = kLongLao,
       .category_id = 2,
       .category = "ອາຫານຫຼັກ",
       .price_cents = 123450,
       .status = MenuItemStatus::Inactive},
  };
}

ui::qt::Label* label_in(QWidget* tile, const std::string& text) {
  for (auto* l : tile->findChildren<ui::qt::Label*>())
    if (l->text() == QString::fromStdString(text)) return l;
  return nullptr;
}

QPushButton* tile_of(QWidget* window, const std::string& name) {
  for (auto* b : window->findChildren<QPushButton*>())
    if (b->isVisible() && label_in(b, name)) return b;
  return nullptr;
}

QRect in_tile(QWidget* tile, QWidget* w) {
  return {w->mapTo(tile, QPoint(0, 0)), w->size()};
}

int lines_height(const QFontMetrics& fm, qsizetype lines) {
  return int(lines - 1) * fm.lineSpacing() + fm.height();
}

// Every line the label draws fits its width, and all of them its height.
void expect_drawn_inside(const ui::qt::Label* label) {
  SCOPED_TRACE(label->text().toStdString());
  const QFontMetrics fm = label->fontMetrics();
  const QStringList lines = label->shown_lines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_LE(lines_height(fm, lines.size()), label->height());
  for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), label->width());
}

struct Case {
  Language language;
  QSize size;
};

// The register's tiles with a name that fits, names far too long for any tile, a long category
// and an inactive item's price: each text keeps to its own band of the tile, inside it, and a
// name shows the lines its band holds.
TEST(MenuTile, NamesCategoriesAndPricesStayInsideTheTileApartInBothLanguagesAtBothSizes) {
  test_application();
  for (const Case c : {Case{Language::English, {1280, 800}}, Case{Language::English, {1024, 768}},
                       Case{Language::Lao, {1280, 800}}, Case{Language::Lao, {1024, 768}}}) {
    SCOPED_TRACE(fmt::format("{} at {}x{}", c.language == Language::Lao ? "Lao" : "English",
                             c.size.width(), c.size.height()));
    App app = admin_on(Screen::Pos, c.language);
    app.menu_items = tile_menu();
    const ui::WindowId id = app.main_window;
    ui::qt::Program<App, Message> program(
        std::move(app), [](App&, Message) { return ui::Task<Message>::none(); }, view, title,
        [](const App&) { return ui::Subscription<Message>::none(); });
    program.start(id, window_settings(c.size.width(), c.size.height()), ui::Task<Message>::none());
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    QWidget* window = program.runtime().window(id);
    ASSERT_NE(window, nullptr);

    for (const MenuItem& item : tile_menu()) {
      SCOPED_TRACE(item.name);
      QPushButton* tile = tile_of(window, item.name);
      ASSERT_NE(tile, nullptr);
      ui::qt::Label* name = label_in(tile, item.name);
      ui::qt::Label* category = label_in(tile, item.category);
      ui::qt::Label* price = label_in(tile, format_money(item.price_cents));
      ASSERT_NE(category, nullptr);
      ASSERT_NE(price, nullptr);
      const QRect name_at = in_tile(tile, name), category_at = in_tile(tile, category),
                  price_at = in_tile(tile, price);
      EXPECT_TRUE(tile->rect().contains(name_at));
      EXPECT_TRUE(tile->rect().contains(category_at));
      EXPECT_TRUE(tile->rect().contains(price_at));
      EXPECT_LE(name_at.bottom(), category_at.top());
      EXPECT_LE(category_at.bottom(), price_at.top());

      for (const ui::qt::Label* text : {name, category, price}) expect_drawn_inside(text);

      const QStringList lines = name->shown_lines();
      if (item.name == kShort) {
        EXPECT_EQ(lines, QStringList{QString::fromStdString(kShort)});
      } else {
        EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
        // Not one line fewer than the room holds.
        EXPECT_GT(lines_height(name->fontMetrics(), lines.size() + 1), name->height());
      }
    }
  }
}

}  // namespace
