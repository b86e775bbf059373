/*
 * Drives key presses through update on a signed-in register holding two cart lines and a search
 * text. Each case compares the whole App against the expected change and classifies the returned
 * task as one FocusId on the search input, one ClearFocus, or any other task, meaning checkout
 * started. A second test calls apply_shortcut directly and checks that presses from another window
 * or on another screen do nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/state.h"
#include "app/update.h"
#include "app/windows/shortcuts.h"
#include "idle_app.h"

namespace {

using M = Message;

App point_of_sale() {
  App app = idle_signed_in(UserRole::Admin);
  MenuItem rice{
      .id = 4, .name = "Sticky rice", .category_id = 1, .category = "Mains", .price_cents = 1500};
  MenuItem tea{
      .id = 5, .name = "Lao tea", .category_id = 2, .category = "Drinks", .price_cents = 800};
  // Rice twice, then tea once, so the last line is tea with a quantity of one, which the + and -
  // cases act on.
  app.cart = {OrderLine{rice, "", 2}, OrderLine{tea, "", 1}};
  return app;
}

M::KeyPressed key(const App& app, ui::Key k, std::string character = {},
                  ui::Modifiers modifiers = {}) {
  return M::KeyPressed{k, std::move(character), modifiers, app.main_window};
}
M::KeyPressed character(const App& app, std::string c, ui::Modifiers modifiers = {}) {
  return key(app, ui::Key::Character, std::move(c), modifiers);
}

// The dialogs open() leaves open before the press; ModifiersAndVoid opens two at once to check
// which one Escape closes first.
enum class Editor { None, Modifiers, Void, Split, ModifiersAndVoid };

void open(App& app, Editor e) {
  if (e == Editor::Modifiers || e == Editor::ModifiersAndVoid) {
    app.modifiers_line = 0;
    app.modifiers_input = "no salt";
  }
  if (e == Editor::Void || e == Editor::ModifiersAndVoid) {
    app.void_dialog_order_id = 9;
    app.void_reason_input = "wrong table";
    app.void_error = "old";
  }
  if (e == Editor::Split) app.split_dialog = SplitDialog{};
}

TEST(PointOfSaleKeys, EachKeyAsItsRuleSays) {
  // Ctrl is the modifier the case names call Command.
  const ui::Modifiers command{.ctrl = true};
  const ui::Modifiers shift{.shift = true};
  struct Case {
    std::string name;
    Editor editor;
    std::function<M::KeyPressed(const App&)> press;
    std::function<void(App&)> expected;  // the change to the state
    bool checkout = false;               // the checkout task starts
    bool focuses_search = false;
    bool clears_focus = false;  // the keys go back to the register
  };
  const std::vector<Case> cases = {
      {"Enter pays", Editor::None, [](const App& a) { return key(a, ui::Key::Enter); },
       [](App& a) {
         // Enter on an idle cart starts checkout: one task in flight, busy set, and the saving
         // status line.
         a.tasks_in_flight = 1;
         a.busy = true;
         a.status = "Saving sale locally…";
       },
       true},
      {"Enter with the modifiers editor", Editor::Modifiers,
       [](const App& a) { return key(a, ui::Key::Enter); }, [](App&) {}},
      {"Enter with the split dialog", Editor::Split,
       [](const App& a) { return key(a, ui::Key::Enter); }, [](App&) {}},
      {"Escape closes the modifiers editor first", Editor::ModifiersAndVoid,
       [](const App& a) { return key(a, ui::Key::Escape); },
       [](App& a) {
         // With both editors open, Escape resets only the modifiers fields; the void dialog stays
         // as open() left it.
         a.modifiers_line.reset();
         a.modifiers_input.clear();
       }},
      {"Escape closes the void dialog", Editor::Void,
       [](const App& a) { return key(a, ui::Key::Escape); },
       [](App& a) {
         a.void_dialog_order_id.reset();
         a.void_reason_input.clear();
         a.void_error.reset();
       }},
      {"Escape closes the split dialog", Editor::Split,
       [](const App& a) { return key(a, ui::Key::Escape); },
       [](App& a) { a.split_dialog.reset(); }},
      {"Escape with nothing open", Editor::None,
       [](const App& a) { return key(a, ui::Key::Escape); }, [](App&) {}, false, false, true},
      {"+ adds one of the last line's item", Editor::None,
       [](const App& a) { return character(a, "+"); },
       [](App& a) {
         // + raises the tea line from 1 to 2 rather than adding a line, and names the item in the
         // status.
         a.cart[1].quantity = 2;
         a.status = "Added Lao tea";
       }},
      {"- removes a last line of one", Editor::None, [](const App& a) { return character(a, "-"); },
       [](App& a) { a.cart.pop_back(); }},
      {"+ with the void dialog", Editor::Void, [](const App& a) { return character(a, "+"); },
       [](App&) {}},
      {"- with the void dialog", Editor::Void, [](const App& a) { return character(a, "-"); },
       [](App&) {}},
      {"Command+F with an editor open", Editor::Modifiers,
       [=](const App& a) { return character(a, "f", command); }, [](App&) {}, false, true},
      {"Command+F", Editor::None, [=](const App& a) { return character(a, "f", command); },
       [](App&) {}, false, true},
      {"f alone", Editor::None, [](const App& a) { return character(a, "f"); }, [](App&) {}},
      {"F (Shift+f)", Editor::None, [=](const App& a) { return character(a, "F", shift); },
       [](App&) {}},
      {"Command+Shift+F", Editor::None,
       [=](const App& a) { return character(a, "F", {.shift = true, .ctrl = true}); }, [](App&) {}},
  };
  for (const Case& c : cases) {
    App app = point_of_sale();
    app.menu_search = "ric";
    open(app, c.editor);
    // expected starts as a copy of the state after open(), so each case names only what the key
    // changes.
    App expected = app;
    c.expected(expected);
    const auto task = update(app, c.press(app));
    EXPECT_EQ(app, expected) << c.name;
    const auto& ops = task.operations();
    // Focus on the search counts only when it is the task's sole operation and targets
    // menu-search-input.
    const bool focused = ops.size() == 1 && std::holds_alternative<ui::op::FocusId>(ops[0]) &&
                         std::get<ui::op::FocusId>(ops[0]).id == "menu-search-input";
    EXPECT_EQ(focused, c.focuses_search) << c.name;
    const bool cleared = ops.size() == 1 && std::holds_alternative<ui::op::ClearFocus>(ops[0]);
    EXPECT_EQ(cleared, c.clears_focus) << c.name;
    // Any task that is neither focus operation is taken as the checkout task, and only Enter pays
    // expects one.
    EXPECT_EQ(!task.is_none() && !focused && !cleared, c.checkout) << c.name;
  }
}

TEST(PointOfSaleKeys, OnlyTheMainWindowsPointOfSaleScreenTakesThem) {
  App app = point_of_sale();
  const App before = app;
  auto plus = character(app, "+");
  // A fresh window id, not main_window, so the press comes from another window.
  plus.window = ui::WindowId::unique();  // a display window
  EXPECT_TRUE(apply_shortcut(app, plus).is_none());
  app.screen = Screen::Receipts;
  EXPECT_TRUE(apply_shortcut(app, character(app, "+")).is_none());
  EXPECT_TRUE(apply_shortcut(app, key(app, ui::Key::Enter)).is_none());
  // The screen is put back so the final compare checks that none of the three presses changed
  // anything else.
  app.screen = Screen::Pos;
  EXPECT_EQ(app, before);
}

}  // namespace
