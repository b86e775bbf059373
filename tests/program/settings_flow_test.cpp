/*
 * Tests of the settings screen, run end to end through a Driver on a temporary folder. Each test
 * sets up and signs in an administrator, sends the messages a user would, then checks the app
 * state, the rows in the database file and, for printing, what a local Listener received. The
 * fixture's helpers fill the cart, sell an espresso, save a printer and read one stored value back
 * with plain SQL on a fresh connection. The tests cover the tax rate, input checks, switching
 * printers, restore (also through symbolic links, with the data-file lock) and backup, including a
 * backup whose history row is kept out by another writer's lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "../output/listener.h"
#include "app/focus_targets.h"
#include "app/orders/typed_amounts.h"
#include "database/access/statement.h"
#include "database/initial_load.h"
#include "database/setup_and_sign_in.h"
#include "driver.h"
#include "store/busy_waits.h"
#include "ui/query.h"

namespace {

using M = Message;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SettingsFlowTest : public TempFolderTest {
 protected:
  // A first start that creates the administrator; the driver is left signed in.
  Driver admin_driver() { return admin_driver_at(db_path()); }
  // Takes any path so a test can start through a link. The setup fields go in as a user types
  // them; username and password use the same auth messages as the sign-in card. The check prints
  // the form failure when setup did not end signed in, but the driver is returned either way.
  Driver admin_driver_at(const std::string& path) {
    Driver d(loading_app_at(path));
    d.boot();
    d.send(M::SetupRestaurantNameChanged{"Lanxang Kitchen"});
    d.send(M::SetupAdminNameChanged{"Noy Admin"});
    d.send(M::AuthUsernameChanged{"admin"});
    d.send(M::AuthPasswordChanged{"correct horse"});
    d.send(M::SetupConfirmPasswordChanged{"correct horse"});
    d.send(M::SetupSubmitted{});
    EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
    return d;
  }

  // Replaces the whole cart with one line of quantity one, bypassing the menu, so totals depend
  // only on price_cents.
  static void put_in_cart(Driver& d, int64_t price_cents) {
    MenuItem item;
    item.id = 1;
    item.name = "Laap";
    item.price_cents = price_cents;
    d.app().cart = {OrderLine{item, "", 1}};
  }

  // One espresso paid in cash; the receipt goes to the printer in effect.
  static void sell_espresso(Driver& d) {
    // Finds the item through a projection on MenuItem::name; if the loaded menu has no Espresso
    // the ASSERT ends this helper before anything is sold.
    const auto& items = d.app().menu_items;
    auto it = std::ranges::find(items, "Espresso", &MenuItem::name);
    ASSERT_NE(it, items.end());
    d.send(M::AddItemPressed{*it});
    d.send(M::PayPressed{});
  }

  // The port is sent as text, the way the form holds it; the status check prints the settings
  // error when the save was refused.
  static void save_printer(Driver& d, const std::string& host, uint16_t port) {
    d.send(M::PrinterHostChanged{host});
    d.send(M::PrinterPortChanged{std::to_string(port)});
    d.send(M::GeneralSettingsSubmitted{});
    EXPECT_EQ(d.app().status, "General settings saved") << d.app().settings_error.value_or("");
  }

  // The bytes of the one receipt that reached `printer`; empty when none came.
  static std::string received(const Listener& printer) {
    // Checked first so that when no receipt came this returns empty at once instead of waiting in
    // accept; a connection that did come is read until closed, with a two-second limit.
    if (!printer.has_pending_connection()) return "";
    return read_until_closed(printer.accept(), 2s).value_or("");
  }

  // A separate connection shows what was written to the file, not the app's copy; a failed query
  // comes back as text beginning "error: ", so the comparison fails with the reason shown.
  std::string stored(const std::string& sql) {
    auto c = db::connect(db_path());
    auto v = db::query_value<std::string>(*c, sql);
    return v ? *v : "error: " + v.error();
  }
};

// A 10% tax on a 10000-cent cart adds 1000 cents only after the save, which also rewrites the
// input as 10.00 and stores 1000 basis points. Switching to tax-inclusive acts at once and brings
// the total back to the figure before tax.
TEST_F(SettingsFlowTest, ASavedTaxRateChangesTheCartAtOnce) {
  Driver d = admin_driver();
  put_in_cart(d, 10000);
  const int64_t before = cart_totals(d.app()).total_cents;
  d.send(M::TaxRateChanged{"10"});
  EXPECT_EQ(cart_totals(d.app()).total_cents, before);  // typed, not yet saved
  d.send(M::FinancialSettingsSubmitted{});
  EXPECT_EQ(d.app().status, "Financial settings saved");
  EXPECT_EQ(d.app().tax_rate_input, "10.00");
  EXPECT_EQ(cart_totals(d.app()).total_cents, before + 1000);
  EXPECT_EQ(stored("SELECT CAST(tax_rate_bps AS TEXT) FROM financial_settings"), "1000");

  d.send(M::TaxInclusiveSelected{true});  // in effect before any save
  EXPECT_EQ(cart_totals(d.app()).total_cents, before);
}

// Bad percentages or a bad port are refused before any task starts, so busy never turns on.
TEST_F(SettingsFlowTest, RateAndPortErrorsStartNothing) {
  Driver d = admin_driver();
  d.send(M::TaxRateChanged{"5"});
  d.send(M::ServiceChargeChanged{"abc"});
  d.send(M::StaffDiscountLimitChanged{"101"});
  d.send(M::FinancialSettingsSubmitted{});
  EXPECT_EQ(d.app().settings_error, "Enter valid percentages");
  EXPECT_FALSE(d.app().busy);
  // Editing any field clears the error line without submitting again.
  d.send(M::ServiceChargeChanged{"0"});
  EXPECT_EQ(d.app().settings_error, std::nullopt);

  // Zero, a value above 65535, a bare sign, a negative, empty and blank input are all refused;
  // send_only hands back the task without running it, and none is made.
  for (const char* port : {"0", "65536", "+", "-5", "", " "}) {
    SCOPED_TRACE(port);
    d.send(M::PrinterPortChanged{port});
    EXPECT_TRUE(d.send_only(M::GeneralSettingsSubmitted{}).is_none());
    EXPECT_EQ(d.app().settings_error, "Printer port must be between 1 and 65535");
    EXPECT_FALSE(d.app().busy);
  }
  // Spaces around the port and a leading plus are accepted: " 9100 " gives 9100 and "+631" gives
  // 631; the host is trimmed as well.
  for (const auto& [typed, port] : {std::pair{" 9100 ", 9100}, std::pair{"+631", 631}}) {
    d.send(M::PrinterPortChanged{typed});
    d.send(M::PrinterHostChanged{"  192.168.1.50 "});
    d.send(M::GeneralSettingsSubmitted{});
    EXPECT_EQ(d.app().status, "General settings saved");
    EXPECT_EQ(d.app().printer_port, port);
    EXPECT_EQ(d.app().printer_host, "192.168.1.50");
  }
  // A host of only spaces saves as no printer; quote() turns the stored NULL into the text NULL
  // for the comparison.
  d.send(M::PrinterHostChanged{"   "});
  d.send(M::GeneralSettingsSubmitted{});
  EXPECT_EQ(d.app().printer_host, std::nullopt);
  EXPECT_EQ(stored("SELECT quote(printer_host) FROM pos_settings"), "NULL");
  // A store refusal keeps the printer in effect as it was.
  d.send(M::PrinterHostChanged{"10.0.0.9"});
  d.send(M::RestaurantNameChanged{" "});
  d.send(M::GeneralSettingsSubmitted{});
  EXPECT_EQ(d.app().settings_error, "Restaurant name is required");
  EXPECT_EQ(d.app().printer_host, std::nullopt);
}

// Each receipt goes to the listener saved at the time of the sale and carries that sale's number,
// the newest id in sales; after the switch the old listener gets no connection.
TEST_F(SettingsFlowTest, TheNextPrintGoesToTheSavedPrinterNotTheOneBefore) {
  Listener before, after;
  ASSERT_TRUE(before.ok() && after.ok());
  {
    Driver d = admin_driver();
    // Saved with spaces around the host, which the save trims.
    save_printer(d, " 127.0.0.1 ", before.port());
    sell_espresso(d);
    const std::string first = stored("SELECT CAST(max(id) AS TEXT) FROM sales");
    EXPECT_NE(received(before).find("Receipt #" + first), std::string::npos) << first;

    save_printer(d, "127.0.0.1", after.port());
    sell_espresso(d);
    const std::string second = stored("SELECT CAST(max(id) AS TEXT) FROM sales");
    EXPECT_EQ(d.app().status, fmt::format("Sale #{} complete — receipt printed", second));
    EXPECT_NE(received(after).find("Receipt #" + second), std::string::npos) << second;
    EXPECT_FALSE(before.has_pending_connection());
  }

  // The next start prints there too: the saved printer is read back from the file.
  Driver again(loading_app());
  // Booting reads the printer from the file; this start is let in only because the first driver
  // ended with the block above.
  again.boot();
  EXPECT_EQ(again.app().printer_host, "127.0.0.1");
  EXPECT_EQ(again.app().printer_port, after.port());
  EXPECT_EQ(again.app().printer_port_input, std::to_string(after.port()));
}

// The restore source is a database made by the same initial load and setup code. A missing path
// and the live file itself are refused with the user still signed in; a valid file signs out,
// empties the cart, shows the restored name and lets its own admin sign in.
TEST_F(SettingsFlowTest, ARestoreSignsOutEmptiesTheCartAndShowsTheRestoredName) {
  const std::string other = (dir_ / "other.db").string();
  ASSERT_TRUE(load_initial(other));  // migrated, as every file the program made
  ASSERT_TRUE(setup_restaurant(other, "Mekong Grill", "", "Kham", "kham", "correct horse"));
  Driver d = admin_driver();
  put_in_cart(d, 2500);

  d.send(M::RestorePressed{});
  EXPECT_EQ(d.app().backup_status, "Enter the path to a Quorvanta backup");
  // Restoring the live file onto itself is refused and the session is kept.
  d.send(M::RestorePathChanged{db_path()});
  d.send(M::RestorePressed{});
  EXPECT_EQ(d.app().backup_status,
            "Restore rejected: The restore file cannot be the live database");
  EXPECT_TRUE(d.app().current_user);

  d.send(M::RestorePathChanged{other});
  d.send(M::RestorePressed{});
  EXPECT_EQ(d.app().backup_status, "Restore complete. Sign in using the restored database.");
  EXPECT_FALSE(d.app().current_user);
  EXPECT_TRUE(d.app().cart.empty());
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
  EXPECT_EQ(d.app().restaurant_name, "Mekong Grill");
  EXPECT_TRUE(ui::find_by_text(d.main_view(), "Mekong Grill"));
  // The keyboard is on the username, as after every sign-out.
  ASSERT_FALSE(d.operations_of<ui::op::FocusId>().empty());
  // The last focus operation is the one in effect.
  EXPECT_EQ(d.operations_of<ui::op::FocusId>().back().id, kSignInUsernameInput);
  EXPECT_TRUE(ui::find_by_id(d.main_view(), kSignInUsernameInput));
  d.send(M::AuthUsernameChanged{"kham"});
  d.send(M::AuthPasswordChanged{"correct horse"});
  d.send(M::SignInSubmitted{});
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
}

// Started through a link to the database, the program works on the file it leads to: a
// restore puts the restored data there and keeps the link, and the lock holds the restored
// file, so that a second start through another link is still refused.
TEST_F(SettingsFlowTest, ARestoreThroughALinkKeepsTheLinkAndTheLockOnTheRestoredFile) {
  const std::string other = (dir_ / "other.db").string();
  ASSERT_TRUE(load_initial(other));
  ASSERT_TRUE(setup_restaurant(other, "Mekong Grill", "", "Kham", "kham", "correct horse"));
  for (const char* folder : {"home", "second"}) fs::create_directory(dir_ / folder);
  const fs::path link = dir_ / "home" / "quorvanta.db";
  const fs::path second_link = dir_ / "second" / "quorvanta.db";
  fs::create_symlink(db_path(), link);
  fs::create_symlink(db_path(), second_link);
  Driver d = admin_driver_at(link.string());
  // The path given through the link is stored as the file it leads to.
  EXPECT_EQ(d.app().db_path, db_path());

  d.send(M::RestorePathChanged{other});
  d.send(M::RestorePressed{});
  EXPECT_EQ(d.app().backup_status, "Restore complete. Sign in using the restored database.");
  // The link is still a link, and loading the file it points to finds the restored restaurant.
  EXPECT_TRUE(fs::is_symlink(link));
  auto restored = load_initial(db_path());
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(restored->restaurant_name, "Mekong Grill");

  // The lock belongs to the file, so a start through the second link is refused, and the message
  // names the path it was given.
  Driver second(loading_app_at(second_link.string()));
  second.boot();
  EXPECT_EQ(failure_text(second.app().auth_error),
            "Database error: Another copy of Quorvanta is using " + second_link.string());
}

TEST_F(SettingsFlowTest, ABackupShowsItsPath) {
  Driver d = admin_driver();
  d.send(M::BackupPressed{});
  ASSERT_TRUE(d.app().backup_status);
  // The message names the full path: a quorvanta-backups folder beside the database and a file
  // name with the prefix checked here.
  EXPECT_TRUE(d.app().backup_status->starts_with("Backup created: " + dir_.string() +
                                                 "/quorvanta-backups/quorvanta-v10-"))
      << *d.app().backup_status;
  EXPECT_FALSE(d.app().busy);
}

// Another program's write lock keeps the backup's history row out: the line says where the
// whole backup stands and that it was not recorded, not that the backup failed.
TEST_F(SettingsFlowTest, ABackupTheHistoryCannotRecordSaysWhereItStands) {
  Driver d = admin_driver();
  auto writer = db::connect(db_path());
  ASSERT_TRUE(writer);
  // BEGIN IMMEDIATE takes the write lock on this second connection and keeps it until the
  // rollback.
  ASSERT_TRUE(db::execute(*writer, "BEGIN IMMEDIATE"));
  {
    // Busy waits are off only around this press, so the history insert meets the lock and fails
    // instead of waiting; the block ends before the writer rolls back.
    const BusyWaits at_once(false);
    d.send(M::BackupPressed{});
  }
  ASSERT_TRUE(db::execute(*writer, "ROLLBACK"));
  const auto backups = dir_ / "quorvanta-backups";
  std::vector<fs::path> made;
  for (const auto& e : fs::directory_iterator(backups)) made.push_back(e.path());
  // Exactly one file in the backup folder shows the backup itself was written although its record
  // failed.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(d.app().backup_status,
            "Backup saved to " + made.front().string() +
                ", but it could not be recorded in the backup history: error returned from "
                "database: (code: 5) database is locked");
  EXPECT_EQ(stored("SELECT CAST(COUNT(*) AS TEXT) FROM backup_history"), "0");
  EXPECT_FALSE(d.app().busy);
}

}  // namespace
