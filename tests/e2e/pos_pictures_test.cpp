/*
 * Saves PNG pictures of the point-of-sale register, built from a signed-in admin's App filled with
 * a sample menu, a cart, a floor of tables, a typed discount and financial settings.
 * save_register_pictures calls a factory once for each language and window size, renders the
 * result through pictures::save and expects the window to keep the size it was given. The two
 * tests differ only in the factory: the second reuses register_of and then swaps in a menu of long
 * dish names.
 */
#include <stdlib.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <QWidget>

#include "pictures.h"
#include "signed_in.h"

namespace {

App register_of(Language language) {
  App app = admin_on(Screen::Pos, language);
  app.status = "Added Iced coffee with condensed milk 3";
  app.menu_items = sample_menu(40);
  for (int i = 0; i < 6; ++i)
    app.cart.push_back(OrderLine{.item = app.menu_items[static_cast<size_t>(i * 2)],
                                 .modifiers = i % 3 == 0 ? "no ice, extra chilli" : "",
                                 .quantity = static_cast<uint32_t>(i % 3 + 1)});
  // Tables 3 and 6 are occupied, with active orders 103 and 106. Table 4 is reserved, and the
  // other five are vacant.
  for (int t = 1; t <= 8; ++t)
    app.tables.push_back(DiningTable{
        .id = t,
        .number = static_cast<TableNumber>(t),
        .seats = 4,
        .status = t % 3 == 0 ? TableStatus::Occupied
                  : t == 4   ? TableStatus::Reserved
                             : TableStatus::Vacant,
        .active_order_id = t % 3 == 0 ? std::optional<int64_t>(100 + t) : std::nullopt});
  // Table 2 is one of the vacant tables built above.
  app.selected_table = 2;
  app.discount_input = "2.50";
  app.financial_settings = {.tax_rate_bps = 1000,
                            .tax_inclusive = false,
                            .service_charge_bps = 500,
                            .staff_discount_limit_bps = 2000};
  return app;
}

// Dishes whose names take two lines or more, in English and in Lao, beside short ones.
std::vector<MenuItem> long_named_menu() {
  // Nine names: 18 items taken modulo 9 give each name to exactly two tiles.
  const std::string names[] = {"Grilled pork neck with sticky rice and jaew bong",
                               "ເຂົ້າຜັດໝູໃສ່ໄຂ່ດາວ",
                               "Papaya salad with crab and fermented fish sauce",
                               "ຕຳໝາກຫຸ່ງໃສ່ປູ ແລະ ປາແດກ",
                               "Tea",
                               "ເຝີງົວພິເສດ ໃສ່ຊີ້ນສຸກ ແລະ ຊີ້ນດິບ",
                               "Iced coffee with condensed milk",
                               "ກາເຟເຢັນໃສ່ນົມຂົ້ນຫວານ",
                               "ລາບໄກ່"};
  std::vector<MenuItem> items = sample_menu(18);
  // For example, items 4 and 13 are both named "Tea".
  for (size_t i = 0; i < items.size(); ++i) items[i].name = names[i % std::size(names)];
  return items;
}

// Saves the register made by `make` in English and Lao at 1280 × 800 and 1024 × 768.
void save_register_pictures(const std::string& name, App (*make)(Language)) {
  const pictures::Output output;
  const std::optional<std::string> out = output.path();
  for (Language language : {Language::English, Language::Lao}) {
    for (QSize size : {QSize(1280, 800), QSize(1024, 768)}) {
      // For example, "pos_en_1280x800.png" in the folder that the output names.
      const std::string path =
          fmt::format("{}/{}_{}_{}x{}.png", *out, name, language == Language::Lao ? "lo" : "en",
                      size.width(), size.height());
      // The callback resizes the main window before the grab, and the size save returns must match
      // the one asked for. Otherwise the file path is printed with the failure.
      EXPECT_EQ(pictures::save(make(language), path, [size](QWidget* main) { main->resize(size); }),
                size)
          << path;
    }
  }
}

}  // namespace

// Pictures of the register as a cashier sees it, for looking at: kept in the folder
// QV_SCREENSHOT_DIR names. The window keeps the size it is given.
TEST(PosPictures, FortyItemsAndASixLineCartInEnglishAndLaoAtTwoSizes) {
  save_register_pictures("pos", register_of);
}

TEST(PosPictures, LongEnglishAndLaoDishNamesInEnglishAndLaoAtTwoSizes) {
  // The lambda captures nothing, so it converts to the plain function pointer that
  // save_register_pictures takes.
  save_register_pictures("pos_long_names", [](Language language) {
    App app = register_of(language);
    app.menu_items = long_named_menu();
    return app;
  });
}
