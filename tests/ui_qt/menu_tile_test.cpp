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

// Our label has no Q_OBJECT of its own, so findChildren<Label*> would pass any QLabel.
ui::qt::Label* label_in(QWidget* tile, const std::string& text) {
  for (auto* w : tile->findChildren<QWidget*>())
    if (auto* l = dynamic_cast<ui::qt::Label*>(w); l && l->text() == QString::fromStdString(text))
      return l;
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

// The register of a signed-in administrator over `items`, opened and laid out.
class RegisterWindow {
 public:
  RegisterWindow(Case c, std::vector<MenuItem> items)
      : program_((test_application(), initial(c.language, std::move(items))),
                 [](App&, Message) { return ui::Task<Message>::none(); }, view, title,
                 [](const App&) { return ui::Subscription<Message>::none(); }) {
    program_.start(id_, window_settings(c.size.width(), c.size.height()),
                   ui::Task<Message>::none());
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
  }
  QWidget* window() { return program_.runtime().window(id_); }

 private:
  App initial(Language language, std::vector<MenuItem> items) {
    App app = admin_on(Screen::Pos, language);
    app.menu_items = std::move(items);
    id_ = app.main_window;
    return app;
  }
  ui::WindowId id_ = ui::WindowId::unique();
  ui::qt::Program<App, Message> program_;
};

// The register's tiles with a name that fits, names far too long for any tile, a long category
// and an inactive item's price: each text keeps to its own part of the tile, inside it, the
// category beside the price under the name, and a name shows the lines its band holds.
TEST(MenuTile, NamesCategoriesAndPricesStayInsideTheTileApartInBothLanguagesAtBothSizes) {
  test_application();
  for (const Case c : {Case{Language::English, {1280, 800}}, Case{Language::English, {1024, 768}},
                       Case{Language::Lao, {1280, 800}}, Case{Language::Lao, {1024, 768}}}) {
    SCOPED_TRACE(fmt::format("{} at {}x{}", c.language == Language::Lao ? "Lao" : "English",
                             c.size.width(), c.size.height()));
    RegisterWindow register_window(c, tile_menu());
    QWidget* window = register_window.window();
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
      EXPECT_LE(name_at.bottom(), price_at.top());
      // Beside the price while both fit the line whole, else on a line of its own above it.
      EXPECT_TRUE(category_at.right() <= price_at.left() || category_at.bottom() <= price_at.top());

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

// Two Lao dishes whose names part only after the first line are told apart: a long name shows
// two lines or more in Lao as in English, and the whole of it rests on the tile as its tooltip.
TEST(MenuTile, ALongNameShowsTwoLinesInBothLanguagesAndWholeInItsTooltip) {
  test_application();
  const std::string grilled = "ປີ້ງໄກ່ ນ້ຳຈິ້ມແຈ່ວບອງ ແລະ ເຂົ້າໜຽວ ກັບ ຜັກສົດ";
  const std::string grilled_large = "ປີ້ງໄກ່ ນ້ຳຈິ້ມ ຊຸດໃຫຍ່ ສຳລັບ ສີ່ ຄົນ ແລະ ເຂົ້າປຽກ";
  for (const Case c : {Case{Language::English, {1280, 800}}, Case{Language::English, {1024, 768}},
                       Case{Language::Lao, {1280, 800}}, Case{Language::Lao, {1024, 768}}}) {
    SCOPED_TRACE(fmt::format("{} at {}x{}", c.language == Language::Lao ? "Lao" : "English",
                             c.size.width(), c.size.height()));
    std::vector<MenuItem> items = {
        {.id = 1, .name = grilled, .category_id = 1, .category = "ອາຫານຫຼັກ", .price_cents = 5500},
        {.id = 2,
         .name = grilled_large,
         .category_id = 1,
         .category = "ອາຫານຫຼັກ",
         .price_cents = 11500},
        {.id = 3, .name = kLongEnglish, .category_id = 2, .category = "Drinks", .price_cents = 450},
    };
    RegisterWindow register_window(c, items);
    QWidget* window = register_window.window();
    ASSERT_NE(window, nullptr);
    std::vector<QString> first_lines;
    for (const MenuItem& item : items) {
      SCOPED_TRACE(item.name);
      QPushButton* tile = tile_of(window, item.name);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->toolTip(), QString::fromStdString(item.name));
      const QStringList lines = label_in(tile, item.name)->shown_lines();
      // A category too wide to share the price's line whole takes a line of the name's.
      ui::qt::Label* category = label_in(tile, item.category);
      ui::qt::Label* price = label_in(tile, format_money(item.price_cents));
      ASSERT_TRUE(category && price);
      const bool beside = in_tile(tile, category).bottom() > in_tile(tile, price).top();
      ASSERT_GE(lines.size(), beside ? 2 : 1) << lines.join(" | ").toStdString();
      first_lines.push_back(lines.join(" "));
    }
    EXPECT_NE(first_lines[0], first_lines[1]) << "the two Lao dishes look the same";
  }
}

}  // namespace
