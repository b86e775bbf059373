/*
 * Checks, form by form, that an edit message writes its field, clears that form's error line and
 * returns no task. For the forms held as optionals, it also checks that an edit sent while the
 * form is closed leaves the whole App unchanged. Each Case bundles the message, a setup that opens
 * the form with kError on it, and two readers: one for the field and one for the error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/message.h"
#include "app/state.h"
#include "app/update.h"
#include "idle_app.h"

namespace {

using M = Message;
constexpr const char* kError = "An earlier error";

struct Case {
  const char* name;
  M edit;
  // Opens the form where it can be closed, and puts an error on its line.
  std::function<void(App&)> open_with_error;
  // Whether the field holds the edit; the form's error line.
  std::function<bool(const App&)> edited;
  std::function<std::optional<std::string>(const App&)> error;
  // False for sign-in, settings and user, whose fields sit directly in App, so the closed-form
  // test skips them.
  bool closes;  // an optional form: an edit while closed is dropped
};

const std::vector<Case>& cases() {
  // Built once as a function-local static, so both tests walk the same cases in the same order.
  static const std::vector<Case> all = {
      {"sign-in", M::AuthUsernameChanged{"new"}, [](App& a) { a.auth_error = FormFailure(kError); },
       [](const App& a) { return a.username_input == "new"; },
       [](const App& a) {
         // The sign-in error is a FormFailure, so its text is taken out to compare like the other
         // forms' plain strings.
         return a.auth_error.transform([](const FormFailure& f) { return f.text; });
       },
       false},
      {"settings", M::PrinterPortChanged{"new"}, [](App& a) { a.settings_error = kError; },
       [](const App& a) { return a.printer_port_input == "new"; },
       [](const App& a) { return a.settings_error; }, false},
      {"user", M::UserFormUsernameChanged{"new"}, [](App& a) { a.user_form.error = kError; },
       [](const App& a) { return a.user_form.username == "new"; },
       [](const App& a) { return a.user_form.error; }, false},
      {"menu item", M::MenuItemPriceChanged{"new"},
       [](App& a) { a.menu_item_form = MenuItemForm{.error = kError}; },
       [](const App& a) { return a.menu_item_form->price_text == "new"; },
       [](const App& a) { return a.menu_item_form->error; }, true},
      {"table", M::TableReservedSelected{true},
       [](App& a) { a.table_form = TableForm{.error = kError}; },
       [](const App& a) { return a.table_form->reserved; },
       [](const App& a) { return a.table_form->error; }, true},
      {"refund", M::RefundReasonChanged{"new"},
       [](App& a) { a.refund_dialog = RefundDialog{.error = kError}; },
       [](const App& a) { return a.refund_dialog->reason == "new"; },
       [](const App& a) { return a.refund_dialog->error; }, true},
      {"split", M::SplitTipChanged{"new"},
       [](App& a) { a.split_dialog = SplitDialog{.error = kError}; },
       [](const App& a) { return a.split_dialog->tip_text == "new"; },
       [](const App& a) { return a.split_dialog->error; }, true},
  };
  return all;
}

TEST(FormEdit, AnEditSetsItsFieldAndClearsItsFormsErrorLine) {
  for (const Case& c : cases()) {
    App app = idle_signed_in(UserRole::Admin);
    c.open_with_error(app);
    // Besides setting the field, the edit must start no work.
    EXPECT_TRUE(update(app, c.edit).is_none()) << c.name;
    EXPECT_TRUE(c.edited(app)) << c.name;
    EXPECT_EQ(c.error(app), std::nullopt) << c.name;
  }
}

TEST(FormEdit, AnEditOfAClosedFormChangesNothing) {
  for (const Case& c : cases()) {
    if (!c.closes) continue;
    App app = idle_signed_in(UserRole::Admin);
    const App before = app;
    EXPECT_TRUE(update(app, c.edit).is_none()) << c.name;
    // The whole App is compared, so any field the dropped edit touched would show.
    EXPECT_EQ(app, before) << c.name;
  }
}

}  // namespace
