/*
 * Drives the real program through its widgets to check that a menu item with a Lao name, added
 * through the form together with a new category, survives a restart on the same home folder with
 * its price and category intact. The second test instead builds `App` states in memory with two
 * hundred items, in English and in Lao, and shows them in a `MainProgram`. It saves pictures of
 * the list at the top, scrolled halfway, and with the edit form refusing a bad price. Both tests
 * wait on conditions with `pump_until`, so each step runs only once the program has caught up.
 */
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/message.h"
#include "app/startup.h"
#include "app/state.h"
#include "app/windows/windows.h"
#include "fresh_home.h"
#include "main_program/main_program.h"
#include "pictures.h"
#include "qt_driving.h"
#include "running.h"
#include "screens/common/widgets.h"
#include "signed_in.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace qt_driving;

namespace {

// Adds nothing to `FreshHome`; both `Running` blocks below reuse its `home_` folder.
class MenuFlow : public FreshHome {};

}  // namespace

TEST_F(MenuFlow, AnItemWithALaoNameMadeInTheFormIsStillThereAfterARestart) {
  const std::string dish = "ເຝີງົວ";
  {
    // This block's closing brace destroys `app`, ending the first program, so the second block is
    // a real restart reading the same files.
    Running app(home_);
    set_up_restaurant(app);

    press(app.main, "Menu");
    ASSERT_TRUE(pump_until([&] { return label(app.main, "Restaurant Menu"); }));
    press(app.main, "+ New menu item");
    ASSERT_TRUE(pump_until([&] { return label(app.main, "Add menu item"); }));
    // The new category must be saved and picked in the form before the item's own fields are
    // filled, which the wait below checks through the form's category name.
    fill(app.main, "Add missing category…", "Noodles");
    press(app.main, "+ Add category");
    ASSERT_TRUE(pump_until([&] {
      const auto& form = app.state().menu_item_form;
      // `idle()` makes sure the category save has finished and is not still running; on a timeout,
      // `category_error` explains why.
      return app.idle() && form && form->category && form->category->name == "Noodles";
    })) << app.state().category_error.value_or("");
    fill(app.main, "Chicken soup", dish);
    // The price goes into the field whose placeholder is "0.00"; after the restart, "45.50" is
    // checked as 4550 cents.
    fill(app.main, "0.00", "45.50");
    press(app.main, "Add item");
    ASSERT_TRUE(pump_until([&] { return app.idle() && !app.state().menu_item_form; }))
        << app.state().menu_item_form->error.value_or("");
    // The item may lie below the fold of the list, so the list is scrolled until its label
    // appears.
    ASSERT_TRUE(scroll_down_until(app.main, [&] { return label(app.main, dish); }));
    EXPECT_EQ(app.state().status, "Menu item saved");
  }
  {
    Running again(home_);
    // The second start shows the sign-in card rather than set-up, so the restaurant from the first
    // run was read back from disk.
    ASSERT_TRUE(pump_until([&] { return label(again.main, "Sign in to open the register"); }));
    fill(again.main, "Username", "ann");
    fill(again.main, "Password", "secret123");
    press(again.main, "Sign in");
    // A Sign out button together with `idle()` means the sign-in and the loading after it are both
    // done.
    ASSERT_TRUE(pump_until([&] { return button(again.main, "Sign out") && again.idle(); }));
    press(again.main, "Menu");
    ASSERT_TRUE(pump_until([&] { return label(again.main, "Restaurant Menu"); }));
    ASSERT_TRUE(scroll_down_until(again.main, [&] { return label(again.main, dish); }));
    const auto& items = again.state().menu_items;
    // Finds the item by projecting each `MenuItem` onto its `name`.
    auto it = std::ranges::find(items, dish, &MenuItem::name);
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->price_cents, 4550);
    EXPECT_EQ(it->category, "Noodles");
    // Searching for the dish narrows the list, so the "$45.50" and "Noodles" labels found
    // afterwards belong to this item.
    fill(again.main, "Search menu items…", dish);
    ASSERT_TRUE(
        pump_until([&] { return label(again.main, "$45.50") && label(again.main, "Noodles"); }));
  }
}

// Pictures of the screen as a user sees it, for looking at: written to the folder
// QV_SCREENSHOT_DIR names, or to one of their own.
TEST(MenuPictures, TwoHundredItemsWithTheFormOpenInEnglishAndLao) {
  // Keeps the output folder alive for the whole test; `out` points into it, so it stays valid only
  // while `output` lives.
  const pictures::Output output;
  const char* out = output.c_str();
  // Called before any widget is built, as `pictures::Shown` also does.
  application();
  const std::string categories[] = {"Bakery", "Coffee", "Drinks", "Main dishes", "ເຂົ້າໜຽວ"};
  for (Language language : {Language::English, Language::Lao}) {
    const std::string lang = language == Language::Lao ? "lo" : "en";
    SCOPED_TRACE(lang);
    App app = admin_on(Screen::Menu, language);
    // Categories get ids 1 to 5 in the array's order; the last one has a Lao name.
    for (int i = 0; i < 5; ++i) app.categories.push_back({i + 1, categories[i]});
    app.menu_items = sample_menu(200);
    const ui::WindowId id = app.main_window;
    MainProgram program(app);
    program.show(window_settings(kMainWindowWidth, kMainWindowHeight));
    QWidget* main = program.runtime().window(id);
    ASSERT_NE(main, nullptr);
    // The predicate never holds, so `pump_until` simply runs the event loop for the full 300 ms
    // before the grab; names come out like `menu_list_en.png`.
    auto save = [&](const std::string& name) {
      pump_until([] { return false; }, std::chrono::milliseconds(300));
      EXPECT_TRUE(main->grab().save(
          QString::fromStdString(std::string(out) + "/" + name + "_" + lang + ".png")))
          << name;
      // A window that has grown to fit its content would fail here.
      EXPECT_EQ(main->size(), QSize(kMainWindowWidth, kMainWindowHeight)) << name;
    };
    save("menu_list");

    // Each scroll area is set to half its range; `scrolled` keeps the largest value reached, so it
    // stays 0 only if no area could scroll.
    int scrolled = 0;
    for (QScrollArea* area : main->findChildren<QScrollArea*>()) {
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
      scrolled = std::max(scrolled, area->verticalScrollBar()->value());
    }
    EXPECT_GT(scrolled, 0) << "two hundred items fill more than one window";
    save("menu_scrolled");
    // The areas go back to the top so that the form picture starts from the usual view.
    for (QScrollArea* area : main->findChildren<QScrollArea*>())
      area->verticalScrollBar()->setValue(0);

    // Messages go straight to the program: edit the second item, name a new category, and submit a
    // price with three decimals. The state is checked right after the sends, with no pumping, so
    // the refusal must happen while `send` handles the submit.
    program.send(Message::EditMenuItemPressed{app.menu_items[1]});
    program.send(Message::NewCategoryNameChanged{"Soups"});
    program.send(Message::MenuItemPriceChanged{"2.500"});
    program.send(Message::MenuItemFormSubmitted{});
    const std::string refused = "Price must be positive with no more than 2 decimals";
    ASSERT_TRUE(program.state().menu_item_form);
    EXPECT_EQ(program.state().menu_item_form->error, refused);
    // The error must also reach the screen as a label once the view has caught up.
    EXPECT_TRUE(pump_until([&] { return label(main, refused) != nullptr; }));
    save("menu_form");
    // The window is closed before the next language builds its own program.
    main->close();
  }
}
