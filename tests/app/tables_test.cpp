/*
 * Drives the table-management part of the update loop with messages and checks the App and the
 * task each step returns. A signed-in administrator with an open TableForm types a number and a
 * seat count, then submits. A validation failure puts an error on the form and returns no task; a
 * valid form sets busy and starts a save. Editing, reserving, cancelling and the list load that
 * follows a save are checked for how they open, change or close the form, and where a load error
 * is reported.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/message.h"
#include "app/state.h"
#include "app/tables/update_tables.h"
#include "app/update.h"
#include "idle_app.h"

namespace {

using M = Message;

// Starting point for each case: an idle, signed-in administrator with a fresh new-table form, so a
// submission is not refused for role, busy state or a closed form.
App admin_with_form() {
  App app = idle_signed_in(UserRole::Admin);
  app.table_form = TableForm{};
  return app;
}

TEST(TableForm, NumberThenSeatsAreCheckedAsTyped) {
  const std::string number_error = "Table number must be between 1 and 255";
  const std::string seats_error = "Seats must be between 1 and 100";
  struct Case {
    std::string number;
    std::string seats;
    std::optional<std::string> error;  // none: the save starts
  };
  // The number is checked before the seats, so "abc" with "0" reports only the number error. Each
  // field accepts an optional single plus and ASCII digits with leading zeros, within 1 to 255 for
  // the number and 1 to 100 for the seats.
  const std::vector<Case> cases = {
      {"0", "2", number_error},     {"256", "2", number_error},   {" 5", "2", number_error},
      {"5 ", "2", number_error},    {"abc", "2", number_error},   {"", "2", number_error},
      {"+", "2", number_error},     {"++7", "2", number_error},   {"-1", "2", number_error},
      {"65536", "2", number_error}, {"0x7", "2", number_error},   {"abc", "0", number_error},
      {"+7", "2", std::nullopt},    {"255", "100", std::nullopt}, {"007", "+1", std::nullopt},
      {"7", "0", seats_error},      {"7", "101", seats_error},    {"7", "300", seats_error},
      {"7", " 4", seats_error},     {"7", "", seats_error},
  };
  for (const Case& c : cases) {
    App app = admin_with_form();
    update_tables(app, M::TableNumberChanged{c.number});
    update_tables(app, M::TableSeatsChanged{c.seats});
    // Submitted through the general update; the returned task and the busy flag must both agree
    // with whether the form passed.
    const auto task = update(app, M::TableFormSubmitted{});
    const auto label = "\"" + c.number + "\" / \"" + c.seats + "\"";
    ASSERT_TRUE(app.table_form) << label;
    EXPECT_EQ(app.table_form->error, c.error) << label;
    // An error and a started save exclude each other: an error means no task, and no error means a
    // task with busy set.
    EXPECT_EQ(task.is_none(), c.error.has_value()) << label;
    EXPECT_EQ(app.busy, !c.error.has_value()) << label;
  }
  // read_table_number drops the leading plus, giving 7.
  EXPECT_EQ(read_table_number("+7"), 7);
}

TEST(TableForm, OpensForNewAndEditAndSubmitsOnlyForAnIdleAdministrator) {
  App app = admin_with_form();
  // Editing fills the form from the table: its id goes into the edit mode, the numbers become
  // texts, and a Reserved status sets the reserved flag.
  update_tables(app, M::EditTablePressed{DiningTable{.id = 4,
                                                     .number = 12,
                                                     .seats = 6,
                                                     .status = TableStatus::Reserved,
                                                     .active_order_id = std::nullopt}});
  EXPECT_EQ(app.table_form, (TableForm{.mode = FormModeEdit{4},
                                       .number_text = "12",
                                       .seats_text = "6",
                                       .error = std::nullopt,
                                       .reserved = true}));
  // An occupied table, reserved or not, opens as not reserved.
  update_tables(app, M::EditTablePressed{DiningTable{.id = 4,
                                                     .number = 12,
                                                     .seats = 6,
                                                     .status = TableStatus::Occupied,
                                                     .active_order_id = 9}});
  EXPECT_FALSE(app.table_form->reserved);
  // A stale error is planted to show that choosing reserved clears it.
  app.table_form->error = "old";
  update_tables(app, M::TableReservedSelected{true});
  EXPECT_TRUE(app.table_form->reserved);
  EXPECT_FALSE(app.table_form->error);
  // New resets the form to its defaults, dropping the edit id and the reserved flag.
  update_tables(app, M::NewTablePressed{});
  EXPECT_EQ(app.table_form, TableForm{});
  EXPECT_EQ(app.table_form->seats_text, "2");
  update_tables(app, M::TableNumberChanged{"9"});

  // Copies of the app show that a submission yields no task for a staff user or while busy; only
  // the idle administrator gets one.
  App staff = app;
  staff.current_user->role = UserRole::Staff;
  EXPECT_TRUE(update_tables(staff, M::TableFormSubmitted{}).is_none());
  App busy = app;
  busy.busy = true;
  EXPECT_TRUE(update_tables(busy, M::TableFormSubmitted{}).is_none());
  EXPECT_FALSE(update_tables(app, M::TableFormSubmitted{}).is_none());

  update_tables(app, M::TableFormCancelled{});
  EXPECT_FALSE(app.table_form);
  // Once the form is cancelled, typing into its fields leaves the whole App unchanged and does not
  // reopen a form.
  const App closed = app;
  update_tables(app, M::TableNumberChanged{"3"});
  EXPECT_EQ(app, closed);
}

TEST(TableList, ClosesAnOpenFormOrReportsItsError) {
  App app = admin_with_form();
  // One task in flight with busy set stands for the reload under way, so its completion can clear
  // busy.
  app.tasks_in_flight = 1;  // the reload
  app.busy = true;
  // While the form is open, the load error lands on the form and busy drops.
  update(app, M::TablesLoaded{tl::unexpected(std::string("disk full"))});
  EXPECT_EQ(app.table_form->error, "disk full");
  EXPECT_FALSE(app.busy);
  // A successful save delivers the new table list, which replaces the tables and closes the form.
  update_tables(
      app, M::TableSaved{std::vector<DiningTable>{DiningTable{.id = 1,
                                                              .number = 1,
                                                              .seats = 2,
                                                              .status = TableStatus::Vacant,
                                                              .active_order_id = std::nullopt}}});
  EXPECT_FALSE(app.table_form);
  EXPECT_EQ(app.tables.size(), 1u);
  // With no form open, the same error goes to the status line with a prefix, and the previous
  // table list is kept.
  update_tables(app, M::TablesLoaded{tl::unexpected(std::string("disk full"))});
  EXPECT_EQ(app.status, "Table error: disk full");
  EXPECT_EQ(app.tables.size(), 1u);
}

}  // namespace
