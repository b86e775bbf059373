/*
 * End-to-end tests of message handling. They cover first-start setup and sign-in, Lao texts for
 * start-card errors, and loading-card refusals for data files that are unusable or already in use.
 * They also cover clean-up of part files left by a killed restore or export, settings read at
 * start, screen access by role, the users screen, sign-out, display windows and keyboard focus.
 * Most tests drive a Driver against the fixture's database and check app state, handled messages,
 * window and focus operations, and rendered texts; a few call update directly on a hand-made App.
 * CountedOpens wraps SQLite's default file layer to count opened files.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/auth/update_auth.h"
#include "app/focus_targets.h"
#include "app/update.h"
#include "app/users/update_users.h"
#include "database/access/statement.h"
#include "database/account_rules.h"
#include "database/restore.h"
#include "database/schema/migrations.h"
#include "database/user_accounts.h"
#include "driver.h"
#include "export/write.h"
#include "killed_run.h"
#include "screens/common/widgets.h"
#include "ui/query.h"

namespace {

using M = Message;
namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so a test can check that a refused start left the database
// unchanged byte for byte.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const char* kPassword = "correct horse";

class DispatchTest : public TempFolderTest {
 protected:
  // Each call opens a new connection, which closes when the returned value is destroyed.
  db::Connection open() {
    auto c = db::connect(db_path());
    EXPECT_TRUE(c) << c.error();
    return std::move(*c);
  }

  Driver set_up_restaurant() { return TempFolderTest::set_up_restaurant(kPassword); }

  void add_staff(const std::string& username) {
    auto saved = save_user(db_path(), std::nullopt, "Staff " + username, username, kPassword,
                           UserRole::Staff, UserStatus::Active);
    ASSERT_TRUE(saved) << saved.error();
  }

  // Fills both inputs and then submits, as the card would; checking the outcome is left to the
  // caller.
  static void sign_in(Driver& d, const std::string& username, const std::string& password) {
    d.send(M::AuthUsernameChanged{username});
    d.send(M::AuthPasswordChanged{password});
    d.send(M::SignInSubmitted{});
  }
};

TEST_F(DispatchTest, FirstStartSetupSignsTheAdminInAndASecondStartAsksForSignIn) {
  // Each start ends before the next: one program per data file.
  {
    Driver d = start();
    EXPECT_EQ(d.app().auth_mode, AuthMode::Setup);
    EXPECT_FALSE(d.app().busy);
    EXPECT_EQ(d.app().status, "Ready — sign in to open the register");
    // A fresh file is migrated to schema version 10 at start.
    EXPECT_EQ(d.app().schema_version, 10);
    EXPECT_TRUE(d.open_windows().contains(d.app().main_window));

    d.send(M::AuthPasswordChanged{kPassword});
    d.send(M::SetupConfirmPasswordChanged{"something else"});
    // Counts handled messages, to show that the refused submit started no task: only the submit
    // itself is added.
    const size_t before = d.handled().size();
    d.send(M::SetupSubmitted{});
    EXPECT_EQ(failure_text(d.app().auth_error), "Passwords do not match");
    EXPECT_FALSE(d.app().busy);
    EXPECT_EQ(d.handled().size(), before + 1);  // nothing ran

    // Typing clears the error line.
    d.send(M::SetupConfirmPasswordChanged{kPassword});
    EXPECT_FALSE(d.app().auth_error);
  }
  {
    Driver done = set_up_restaurant();
    ASSERT_TRUE(done.app().current_user);
    EXPECT_EQ(done.app().current_user->role, UserRole::Admin);
    EXPECT_EQ(done.app().current_user->name, "Noy Admin");
    EXPECT_EQ(done.app().current_user->username, "admin");
    EXPECT_EQ(done.app().screen, Screen::Pos);
    EXPECT_EQ(done.app().username_input, "admin");
    EXPECT_EQ(done.app().admin_name_input, "Noy Admin");
    EXPECT_TRUE(done.app().password_input.empty());
    EXPECT_TRUE(done.app().confirm_password_input.empty());
    EXPECT_FALSE(done.app().busy);  // open orders, then the tables, came back
    EXPECT_EQ(done.app().status, "Orders refreshed");
    // Both loaded messages must appear among the handled messages, showing that the sign-in
    // started both loads.
    bool orders_loaded = false, tables_loaded = false;
    for (const Message& m : done.handled()) {
      orders_loaded |= std::holds_alternative<M::OpenOrdersLoaded>(m);
      tables_loaded |= std::holds_alternative<M::TablesLoaded>(m);
    }
    EXPECT_TRUE(orders_loaded);
    EXPECT_TRUE(tables_loaded);
    ASSERT_TRUE(done.app().customer_display_window);
    EXPECT_TRUE(done.open_windows().contains(*done.app().customer_display_window));
    // Two windows were opened: the main window, then the customer display at 900 by 700.
    auto opened = done.operations_of<ui::op::OpenWindow>();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].settings.width, 900);
    EXPECT_EQ(opened[1].settings.height, 700);
  }

  // A later start on the same file finds the stored account and restaurant details, so it shows
  // sign-in instead of setup.
  Driver again = start();
  EXPECT_EQ(again.app().auth_mode, AuthMode::SignIn);
  EXPECT_EQ(again.app().restaurant_name, "Lanxang Kitchen");
  EXPECT_EQ(again.app().restaurant_phone, "020 5555 1234");
}

// Each refusal the start card shows, made by the code that refuses the form, carries its kind:
// while Lao is chosen the card shows the kind's own Lao twin, never the English, whatever the
// English is worded. A failure without a kind is shown as worded.
TEST_F(DispatchTest, EveryStartCardErrorShowsItsOwnLaoText) {
  // Each refusal adds one kind and one Lao line; a repeated kind fails the insert check, and both
  // totals must reach 11 at the end.
  std::set<FormError> kinds;
  std::set<std::string> lao;
  auto note = [&](Driver& d) {
    const std::optional<FormFailure>& failure = d.app().auth_error;
    ASSERT_TRUE(failure);
    ASSERT_TRUE(failure->kind) << failure->text;
    EXPECT_TRUE(kinds.insert(*failure->kind).second) << failure->text;
    const std::string line = translate_form_error(d.app()).content();
    lao.insert(line);
    EXPECT_NE(line.find("\xe0\xba"), std::string::npos) << failure->text << ": " << line;
    const auto shown = ui::texts(d.main_view());
    // The translated line is on screen, and the English text is not.
    EXPECT_NE(std::ranges::find(shown, line), shown.end()) << failure->text;
    EXPECT_EQ(std::ranges::find(shown, failure->text), shown.end()) << failure->text;
  };
  {
    Driver d = start();
    d.send(M::LanguageSelected{Language::Lao});
    auto submit = [&](std::string name, std::string phone, std::string admin, std::string user,
                      std::string password, std::string confirm) {
      d.send(M::SetupRestaurantNameChanged{std::move(name)});
      d.send(M::SetupRestaurantPhoneChanged{std::move(phone)});
      d.send(M::SetupAdminNameChanged{std::move(admin)});
      d.send(M::AuthUsernameChanged{std::move(user)});
      d.send(M::AuthPasswordChanged{std::move(password)});
      d.send(M::SetupConfirmPasswordChanged{std::move(confirm)});
      d.send(M::SetupSubmitted{});
      note(d);
    };
    // Each submit breaks one rule: a mismatched confirmation, a blank restaurant name, a blank
    // admin name, a space in the username, a short password, and a 41-digit phone.
    submit("Cafe", "", "Noy", "noy", kPassword, "something else");
    submit(" ", "", "Noy", "noy", kPassword, kPassword);
    submit("Cafe", "", " ", "noy", kPassword, kPassword);
    submit("Cafe", "", "Noy", "n oy", kPassword, kPassword);
    submit("Cafe", "", "Noy", "noy", "short", "short");
    submit("Cafe", std::string(41, '1'), "Noy", "noy", kPassword, kPassword);
    add_staff("first");  // another copy finished the setup meanwhile
    // A valid form now fails because an account already exists.
    submit("Cafe", "", "Noy", "noy", kPassword, kPassword);

    // Inside its transaction the setup's insert never meets a taken name: the engine's refusal
    // of one comes back through the rule the setup maps it with.
    auto c = open();
    // FIRST clashes with the existing account first, so the username check ignores letter case.
    // The engine's error is mapped and delivered as a finished setup.
    auto taken = db::execute(c,
                             "INSERT INTO users (name, username, password_hash, role) "
                             "VALUES ('Again', 'FIRST', 'x', 'staff')");
    ASSERT_FALSE(taken);
    d.send(M::SetupDone{tl::unexpected(map_username_unique_error(taken.error()))});
    note(d);
  }
  {
    // An inactive account, so signing in as it fails with a kind of its own.
    ASSERT_TRUE(save_user(db_path(), std::nullopt, "Gone", "gone", kPassword, UserRole::Staff,
                          UserStatus::Inactive));
    Driver d = start();
    d.send(M::LanguageSelected{Language::Lao});
    // A blank username, a wrong password and the inactive account add three kinds: seven from
    // setup, one from the mapped clash, and these make eleven.
    sign_in(d, " ", kPassword);
    note(d);
    sign_in(d, "first", "wrong password");
    note(d);
    sign_in(d, "gone", kPassword);
    note(d);

    auto c = open();
    // An unreadable stored hash gives a failure with no kind, shown as worded even while Lao is
    // chosen.
    ASSERT_TRUE(db::execute(c, "UPDATE users SET password_hash = 'x' WHERE username = 'first'"));
    sign_in(d, "first", kPassword);
    ASSERT_EQ(failure_text(d.app().auth_error), "Stored password is invalid");
    EXPECT_FALSE(d.app().auth_error->kind);
    EXPECT_EQ(translate_form_error(d.app()).content(), "Stored password is invalid");
  }

  EXPECT_EQ(kinds.size(), 11u);
  EXPECT_EQ(lao.size(), 11u);
}

TEST_F(DispatchTest, SetupThroughTheCardAndTheCustomerButtonTwice) {
  Driver d = set_up_through_the_card(kPassword);
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
  ASSERT_TRUE(d.app().customer_display_window);
  const ui::WindowId customer = *d.app().customer_display_window;

  // After the display is closed, the first press opens a new window and the second only brings
  // that window to the front.
  d.close_window(customer);
  d.click("Customer");
  d.click("Customer");
  auto opened = d.operations_of<ui::op::OpenWindow>();
  ASSERT_EQ(opened.size(), 3u);  // main, the display after setup, the one reopened
  auto raised = d.operations_of<ui::op::GainFocus>();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].id, opened[2].id);
  EXPECT_EQ(d.app().customer_display_window, opened[2].id);

  d.click("Sign out");
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
}

TEST_F(DispatchTest, SignInErrorsComeBackAsTheStoreWordsThem) {
  set_up_restaurant();
  Driver d = start();
  sign_in(d, "admin", "wrong password");
  EXPECT_EQ(failure_text(d.app().auth_error), "Incorrect username or password");
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
  EXPECT_FALSE(d.app().busy);
  // A failed sign-in opens no customer display; the successful sign-in that follows does.
  EXPECT_FALSE(d.app().customer_display_window);

  sign_in(d, "admin", kPassword);
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);
  EXPECT_FALSE(d.app().auth_error);
  EXPECT_TRUE(d.app().customer_display_window);
}

TEST_F(DispatchTest, SubmitsWhileBusyAreIgnored) {
  set_up_restaurant();
  Driver d = start();
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{kPassword});
  ui::Task<Message> first = d.send_only(M::SignInSubmitted{});
  EXPECT_FALSE(first.is_none());
  EXPECT_TRUE(d.app().busy);
  // A snapshot of the busy state: further submits must return no task and leave it exactly as it
  // is.
  const App busy = d.app();
  EXPECT_TRUE(d.send_only(M::SignInSubmitted{}).is_none());
  EXPECT_TRUE(d.send_only(M::SetupSubmitted{}).is_none());
  EXPECT_EQ(d.app(), busy);
}

TEST_F(DispatchTest, SetupErrorsOfTheStoreReachTheForm) {
  Driver d = start();
  d.send(M::SetupRestaurantNameChanged{"Lanxang Kitchen"});
  d.send(M::SetupAdminNameChanged{"Noy"});
  d.send(M::AuthUsernameChanged{"admin"});
  d.send(M::AuthPasswordChanged{"short"});
  d.send(M::SetupConfirmPasswordChanged{"short"});
  // The store refuses the short password, its text reaches the form, and the card stays in setup
  // mode.
  d.send(M::SetupSubmitted{});
  ASSERT_TRUE(d.app().auth_error);
  EXPECT_EQ(d.app().auth_error->text, "Password must be at least 8 characters");
  EXPECT_EQ(d.app().auth_mode, AuthMode::Setup);
  EXPECT_FALSE(d.app().busy);
}

TEST_F(DispatchTest, AFailedStartUpLoadStaysOnTheLoadingCard) {
  // A path under folders that do not exist cannot be opened.
  Driver d(loading_app_at((dir_ / "missing" / "folder" / "quorvanta.db").string()));
  d.boot();
  EXPECT_EQ(d.app().auth_mode, AuthMode::Loading);
  EXPECT_FALSE(d.app().busy);
  ASSERT_TRUE(d.app().auth_error);
  const std::string& error = d.app().auth_error->text;
  EXPECT_TRUE(error.starts_with("Database error: ")) << error;
  EXPECT_GT(error.size(), std::string("Database error: ").size());
  EXPECT_FALSE(d.app().auth_error->kind);
  EXPECT_EQ(d.app().status, error);
  auto shown = ui::texts(d.main_view());
  EXPECT_NE(std::ranges::find(shown, error), shown.end());
  EXPECT_TRUE(d.app().menu_items.empty());
  EXPECT_TRUE(d.app().tables.empty());
  // The tax input keeps its 0.00 default, because no settings were loaded.
  EXPECT_EQ(d.app().tax_rate_input, "0.00");
}

// What the loading card says when the start finds no file it can use: each text names the
// path, and nothing is written.
TEST_F(DispatchTest, AnUnusableDatabasePathIsNamedOnTheLoadingCard) {
  // Four paths that cannot hold a database: a folder, a FIFO, a link to a device, and a path under
  // a plain file.
  const fs::path folder_db = dir_ / "folder" / "quorvanta.db";
  fs::create_directories(folder_db);
  const fs::path fifo_db = dir_ / "fifo" / "quorvanta.db";
  fs::create_directories(fifo_db.parent_path());
  ASSERT_EQ(mkfifo(fifo_db.c_str(), 0600), 0);
  const fs::path device_db = dir_ / "device" / "quorvanta.db";
  fs::create_directories(device_db.parent_path());
  fs::create_symlink("/dev/full", device_db);
  const fs::path file_folder = dir_ / "file-folder";
  { std::ofstream(file_folder) << "a file where the data folder belongs"; }
  const fs::path under_file = file_folder / "quorvanta.db";
  const struct {
    fs::path db;
    std::string error;
  } cases[] = {
      {folder_db, folder_db.string() + " is a folder, not a database file"},
      {fifo_db, fifo_db.string() + " is not a regular file"},
      {device_db, device_db.string() + " is not a regular file"},
      {under_file, "Cannot lock " + under_file.string() + ".lock: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db.string());
    Driver d(loading_app_at(c.db.string()));
    d.boot();
    EXPECT_EQ(d.app().auth_mode, AuthMode::Loading);
    EXPECT_EQ(failure_text(d.app().auth_error), "Database error: " + c.error);
    auto shown = ui::texts(d.main_view());
    EXPECT_NE(std::ranges::find(shown, "Database error: " + c.error), shown.end());
  }
  // The folder is still empty and the FIFO is still a FIFO, so no start wrote anything.
  EXPECT_TRUE(fs::is_empty(folder_db));
  EXPECT_TRUE(fs::is_fifo(fifo_db));
}

// One program per data file: a second start on the file opens no connection and says why,
// until the first has ended.
TEST_F(DispatchTest, ASecondStartOnTheSameFileStaysOnTheLoadingCard) {
  // Kept on the heap so the first program can be ended partway through with reset, which releases
  // its hold on the file.
  auto first = std::make_unique<Driver>(set_up_restaurant());
  const std::string bytes = bytes_of(db_path());
  {
    Driver second(loading_app());
    second.boot();
    EXPECT_EQ(second.app().auth_mode, AuthMode::Loading);
    const std::string error = "Database error: Another copy of Quorvanta is using " + db_path();
    EXPECT_EQ(failure_text(second.app().auth_error), error);
    auto shown = ui::texts(second.main_view());
    EXPECT_NE(std::ranges::find(shown, error), shown.end());
    // The refused start holds no lock of its own.
    EXPECT_FALSE(second.app().data_file_lock);
  }
  EXPECT_TRUE(bytes_of(db_path()) == bytes);
  // The lock file beside the database stays empty, and the database bytes match the copy taken
  // before.
  EXPECT_EQ(fs::file_size(db_path() + ".lock"), 0u);
  first.reset();
  Driver again = start();
  EXPECT_EQ(again.app().auth_mode, AuthMode::SignIn) << failure_text(again.app().auth_error);
}

// Counts the files SQLite opens while it lives, standing in front of the default layer and
// handing it every call.
class CountedOpens {
 public:
  // Copies the default layer's table and replaces its open with a counting one. The copy is
  // registered as the new default, so each connection made afterwards goes through it.
  CountedOpens() {
    base_ = sqlite3_vfs_find(nullptr);
    layer_.vfs = *base_;
    layer_.vfs.zName = "counted_opens";
    layer_.vfs.pNext = nullptr;
    layer_.vfs.xOpen = &Layer::open;
    layer_.base = base_;
    sqlite3_vfs_register(&layer_.vfs, 1);
  }
  // Unregisters the counting layer and makes the saved layer the default again.
  ~CountedOpens() {
    sqlite3_vfs_unregister(&layer_.vfs);
    sqlite3_vfs_register(base_, 1);
  }
  // Not copyable: SQLite keeps the address of this object's member, so a copy would count into a
  // different object.
  CountedOpens(const CountedOpens&) = delete;
  CountedOpens& operator=(const CountedOpens&) = delete;
  int count() const { return layer_.opens; }

 private:
  // The copy of the default layer comes first, so SQLite's pointer to it is one to this.
  struct Layer {
    sqlite3_vfs vfs;
    sqlite3_vfs* base = nullptr;
    int opens = 0;
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* out_flags) {
      auto* self = reinterpret_cast<Layer*>(vfs);
      ++self->opens;
      // Each open is passed on unchanged to the saved default layer, with that layer as its own
      // argument.
      return self->base->xOpen(self->base, name, file, flags, out_flags);
    }
  };
  sqlite3_vfs* base_ = nullptr;
  Layer layer_;
};

// The lock decides before the file is opened: while another program holds SQLite's own lock
// on the file, a second start is refused at once, with none of SQLite's busy waits.
TEST_F(DispatchTest, ASecondStartIsRefusedBeforeItOpensTheDatabase) {
  Driver first = set_up_restaurant();
  db::Connection other = open();
  ASSERT_TRUE(db::execute(other, "BEGIN EXCLUSIVE"));
  // Counting starts after the first program and the other connection are open, so only the second
  // start's opens are counted.
  CountedOpens opens;
  Driver second(loading_app());
  second.boot();
  EXPECT_EQ(failure_text(second.app().auth_error),
            "Database error: Another copy of Quorvanta is using " + db_path());
  EXPECT_EQ(opens.count(), 0) << "the refused start opened the database";
}

// A second start through a link to the file, a hard link or another spelling of its path is
// refused with the path it was given, and so is one after the lock file beside the database
// was deleted; the first keeps the file.
TEST_F(DispatchTest, ASecondStartByAnyPathToTheFileStaysOnTheLoadingCard) {
  // Stays alive through every case, so each second start meets a file that is still in use.
  auto first = std::make_unique<Driver>(set_up_restaurant());
  for (const char* folder : {"linked", "hard", "sub"}) fs::create_directory(dir_ / folder);
  fs::create_symlink(db_path(), dir_ / "linked" / "quorvanta.db");
  fs::create_hard_link(db_path(), dir_ / "hard" / "quorvanta.db");
  const struct {
    const char* name;
    fs::path path;
  } cases[] = {
      {"symbolic link", dir_ / "linked" / "quorvanta.db"},
      {"hard link", dir_ / "hard" / "quorvanta.db"},
      {"path through ..", dir_ / "sub" / ".." / "quorvanta.db"},
      {"lock file deleted", db_path()},
  };
  const std::string bytes = bytes_of(db_path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case deletes the lock file beside the database before starting.
    if (c.path == db_path()) fs::remove(db_path() + ".lock");
    Driver second(loading_app_at(c.path.string()));
    second.boot();
    EXPECT_EQ(second.app().auth_mode, AuthMode::Loading);
    EXPECT_EQ(failure_text(second.app().auth_error),
              "Database error: Another copy of Quorvanta is using " + c.path.string());
  }
  EXPECT_TRUE(bytes_of(db_path()) == bytes);
  EXPECT_EQ(first->app().db_path, db_path());
}

// A restore killed with kill -9 leaves its part files; the next start removes them before it
// loads, and keeps the user's own files of the names part files had before.
TEST_F(DispatchTest, TheNextStartRemovesWhatARestoreKilledHardLeft) {
  { Driver d = set_up_restaurant(); }
  {
    auto c = open();
    // 2000 rows of 5000 hex characters each grow the file, so the restore runs long enough to be
    // caught while its part file exists.
    ASSERT_TRUE(db::execute(c,
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < 2000) INSERT INTO audit_log (actor_user_id, action, entity_type, "
                            "entity_id, details) SELECT 1, 'note', 'bulk', i, "
                            "hex(randomblob(2500)) FROM n"));
  }
  const std::string chosen = (dir_ / "chosen.db").string();
  // A copy of the grown database serves as the backup to restore.
  fs::copy_file(db_path(), chosen);
  const fs::path backups = dir_ / "quorvanta-backups";
  fs::create_directory(backups);
  // The user's own files with part-file names; they must survive the clean-up.
  const fs::path users[] = {dir_ / "quorvanta.db.part", backups / "pre-restore-9.db.part"};
  for (const auto& f : users) std::ofstream(f) << "the user's";
  // Lists names containing .part in the data folder and the backups folder, leaving out the user's
  // files.
  const auto parts = [&] {
    std::vector<std::string> found;
    for (const auto& folder : {dir_, backups})
      for (const auto& e : fs::directory_iterator(folder))
        if (const auto name = e.path().filename().string();
            name.find(".part") != std::string::npos &&
            std::ranges::find(users, e.path()) == std::end(users))
          found.push_back(name);
    return found;
  };
  // The restore runs under killed_once, checked against the appearance of a part file; a false
  // result means the restore finished first.
  ASSERT_TRUE(killed_once([&] { (void)restore_backup(db_path(), chosen); },
                          [&] { return !parts().empty(); }))
      << "the restore ended before its part file was seen";

  Driver next = start();
  EXPECT_EQ(next.app().auth_mode, AuthMode::SignIn) << failure_text(next.app().auth_error);
  EXPECT_EQ(parts(), std::vector<std::string>{});
  for (const auto& f : users) EXPECT_EQ(bytes_of(f.string()), "the user's");
}

// An export killed with kill -9 before its rename leaves a part file in the exports folder; the
// next start removes it and keeps the exports and a user's file named like a part file.
TEST_F(DispatchTest, TheNextStartRemovesWhatAnExportKilledHardLeft) {
  { Driver d = set_up_restaurant(); }
  const fs::path exports = export_folder(db_path());
  // One finished export, whose file must be kept.
  ASSERT_TRUE(write_export(exports, "csv", "kept"));
  const std::vector<std::string> before = names_in(exports);
  // A user's file named like a part file, created after the kill.
  const fs::path user = exports / "sales-1.pdf.12.part";
  bool seen = false;
  // Up to five tries with a 64 << 20 = 67108864-byte export, each stopped once the folder gains a
  // file.
  for (int attempt = 0; attempt < 5 && !seen; ++attempt)
    seen = killed_once([&] { (void)write_export(exports, "pdf", std::string(64 << 20, 'x')); },
                       [&] { return names_in(exports).size() > before.size(); });
  ASSERT_TRUE(seen) << "every export ended before its part file was seen";
  std::ofstream(user) << "the user's";

  Driver next = start();
  EXPECT_EQ(next.app().auth_mode, AuthMode::SignIn) << failure_text(next.app().auth_error);
  std::vector<std::string> kept = before;
  kept.push_back(user.filename().string());
  std::ranges::sort(kept);
  EXPECT_EQ(names_in(exports), kept);
}

TEST_F(DispatchTest, ADatabaseFromANewerReleaseStopsTheStartOnTheLoadingCard) {
  start();
  {
    auto c = open();
    // Recording migration 11, one past the version 10 this build supports, makes the next start
    // refuse the file.
    auto added = db::execute(
        c, "INSERT INTO schema_migrations (version, name) VALUES (11, 'from_a_newer_release')");
    ASSERT_TRUE(added) << added.error();
  }
  Driver d(loading_app());
  d.boot();
  EXPECT_EQ(d.app().auth_mode, AuthMode::Loading);
  EXPECT_EQ(failure_text(d.app().auth_error),
            "Database error: " + db_path() +
                ": Database schema v11 is newer than this app supports (v10)");
  auto shown = ui::texts(d.main_view());
  EXPECT_NE(std::ranges::find(shown, failure_text(d.app().auth_error)), shown.end());
}

TEST_F(DispatchTest, StartUpTakesTablesPrinterAndRatesFromTheFile) {
  {
    auto c = open();
    // Migrated first, so the settings rows exist to be updated.
    ASSERT_TRUE(run_migrations(c));
    for (const char* sql :
         {"UPDATE financial_settings SET tax_rate_bps = 725, staff_discount_limit_bps = 1500"})
      ASSERT_TRUE(db::execute(c, sql, {})) << sql;
  }
  {
    Driver d(loading_app("10.0.0.9"));
    d.boot();
    // 725 basis points is shown as 7.25, and 1500 as 15.00.
    EXPECT_EQ(d.app().tax_rate_input, "7.25");
    EXPECT_EQ(d.app().staff_discount_limit_input, "15.00");
    EXPECT_EQ(d.app().financial_settings.tax_rate_bps, 725);
    // No host stored: the one from the environment stays in effect.
    EXPECT_EQ(d.app().printer_host, "10.0.0.9");
    EXPECT_EQ(d.app().printer_host_input, "10.0.0.9");
    EXPECT_EQ(d.app().printer_port_input, "9100");
    EXPECT_TRUE(d.app().restaurant_name.empty());
  }

  {
    auto c = open();
    // A host and port stored in the file take the place of the host given at start.
    ASSERT_TRUE(db::execute(
        c, "UPDATE pos_settings SET printer_host = '10.0.0.7', printer_port = 9200", {}));
  }
  Driver stored(loading_app("10.0.0.9"));
  stored.boot();
  EXPECT_EQ(stored.app().printer_host, "10.0.0.7");
  EXPECT_EQ(stored.app().printer_port, 9200);
  EXPECT_EQ(stored.app().printer_port_input, "9200");
}

TEST_F(DispatchTest, StaffReachOnlyTheirScreens) {
  Driver admin = set_up_restaurant();
  add_staff("kham");
  Driver d = start();
  sign_in(d, "kham", kPassword);
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignedIn) << failure_text(d.app().auth_error);
  // Each of these screens is refused for staff: selecting it leaves the whole state equal to the
  // snapshot.
  for (Screen s : {Screen::Menu, Screen::Users, Screen::Report, Screen::Tables, Screen::Settings}) {
    const App before = d.app();
    d.send(M::ScreenSelected{s});
    EXPECT_EQ(d.app(), before) << screen_label(s);
  }
  for (Screen s : {Screen::Receipts, Screen::Shifts, Screen::Pos}) {
    d.send(M::ScreenSelected{s});
    EXPECT_EQ(d.app().screen, s);
  }
  // Nor can staff save accounts or open another's for editing.
  d.send(M::EditUserPressed{*admin.app().current_user});
  EXPECT_FALSE(d.app().user_form_open);
  d.send(M::NewUserPressed{});
  d.send(M::UserFormNameChanged{"Sneaky"});
  // The submit starts no task.
  EXPECT_TRUE(d.send_only(M::UserFormSubmitted{}).is_none());
  EXPECT_FALSE(d.app().busy);

  // Nobody signed in: navigation does nothing at all.
  Driver out = start();
  const App before = out.app();
  out.send(M::ScreenSelected{Screen::Receipts});
  EXPECT_EQ(out.app(), before);
}

TEST_F(DispatchTest, AdministratorReachesEveryScreenAndNavigationResetsTheMenuFilters) {
  Driver d = set_up_restaurant();
  for (Screen s : kScreens) {
    // Both filters are set again before each navigation, to show that every screen resets them.
    d.app().menu_search = "lap";
    d.app().category_filter = "Drinks";
    d.send(M::ScreenSelected{s});
    EXPECT_EQ(d.app().screen, s) << screen_label(s);
    EXPECT_TRUE(d.app().menu_search.empty());
    EXPECT_EQ(d.app().category_filter, "All");
    EXPECT_FALSE(d.app().busy) << screen_label(s);
  }
}

TEST_F(DispatchTest, UsersScreenSavesAccountsEndToEnd) {
  Driver d = set_up_restaurant();
  d.send(M::ScreenSelected{Screen::Users});
  ASSERT_EQ(d.app().users.size(), 1u);

  d.send(M::NewUserPressed{});
  EXPECT_TRUE(d.app().user_form_open);
  d.send(M::UserFormNameChanged{"Kham Staff"});
  d.send(M::UserFormUsernameChanged{"kham"});
  d.send(M::UserFormPasswordChanged{kPassword});
  d.send(M::UserFormSubmitted{});
  EXPECT_FALSE(d.app().busy);
  EXPECT_FALSE(d.app().user_form_open);
  // A successful save closes the form and resets it to the empty form.
  EXPECT_EQ(d.app().user_form, UserForm{});
  ASSERT_EQ(d.app().users.size(), 2u);
  EXPECT_TRUE(std::ranges::any_of(d.app().users, [](const User& u) {
    return u.name == "Kham Staff" && u.username == "kham" && u.role == UserRole::Staff;
  }));

  // A store error stays on the open form with its inputs.
  d.send(M::NewUserPressed{});
  d.send(M::UserFormNameChanged{"Another"});
  d.send(M::UserFormUsernameChanged{"kham"});
  d.send(M::UserFormPasswordChanged{kPassword});
  d.send(M::UserFormSubmitted{});
  // The duplicate username is refused by the store, and the form keeps its inputs.
  EXPECT_EQ(d.app().user_form.error, "That username is already in use");
  EXPECT_TRUE(d.app().user_form_open);
  EXPECT_EQ(d.app().user_form.name, "Another");
  EXPECT_EQ(d.app().users.size(), 2u);
  d.send(M::UserFormCancelled{});
  EXPECT_FALSE(d.app().user_form_open);

  // Editing: the password stays empty, and an empty password keeps the stored one.
  User kham;
  for (const User& u : d.app().users)
    if (u.username == "kham") kham = u;
  d.send(M::EditUserPressed{kham});
  ASSERT_TRUE(d.app().user_form_open);
  EXPECT_EQ(d.app().user_form.editing_user_id, kham.id);
  EXPECT_EQ(d.app().user_form.username, "kham");
  EXPECT_TRUE(d.app().user_form.password.empty());
  // Only the role changes; the empty password keeps the stored one, which the later sign-in
  // proves.
  d.send(M::UserFormRoleSelected{UserRole::Admin});
  d.send(M::UserFormSubmitted{});
  EXPECT_FALSE(d.app().user_form_open);
  auto users = load_users(db_path());
  ASSERT_TRUE(users);
  auto stored = std::ranges::find(*users, std::string("kham"), &User::username);
  ASSERT_NE(stored, users->end());
  EXPECT_EQ(stored->role, UserRole::Admin);
  Driver kham_session = start();
  sign_in(kham_session, "kham", kPassword);
  EXPECT_EQ(kham_session.app().auth_mode, AuthMode::SignedIn);

  // One's own row: the edit button does nothing, and a form made to point at it is refused.
  const User self = *d.app().current_user;
  d.send(M::EditUserPressed{self});
  EXPECT_FALSE(d.app().user_form_open);
  // Forcing the form open on one's own account reaches the submit check, which refuses without
  // starting a task.
  d.app().user_form.editing_user_id = self.id;
  d.app().user_form_open = true;
  EXPECT_TRUE(d.send_only(M::UserFormSubmitted{}).is_none());
  EXPECT_EQ(d.app().user_form.error, "You cannot edit the account currently signed in");
  EXPECT_FALSE(d.app().busy);
}

// What each screen loads when it opens: only the lists it shows.
TEST_F(DispatchTest, OpeningAScreenStartsItsOwnLoad) {
  struct Case {
    Screen screen;
    size_t loaded_tag;  // kMessageKinds: nothing is loaded
  };
  // Screens with no load handle only the selection; the others handle the selection and then their
  // loaded message, which comes last.
  const Case cases[] = {
      {Screen::Pos, kMessageKinds},
      {Screen::Menu, kMessageKinds},
      {Screen::Settings, kMessageKinds},
      {Screen::Users, message_tag<M::UsersLoaded>()},
      {Screen::Tables, message_tag<M::TablesLoaded>()},
  };
  Driver d = set_up_restaurant();
  for (const Case& c : cases) {
    const size_t before = d.handled().size();
    d.send(M::ScreenSelected{c.screen});
    EXPECT_FALSE(d.app().busy) << screen_label(c.screen);
    const auto& seen = d.handled();
    if (c.loaded_tag == kMessageKinds) {
      EXPECT_EQ(seen.size(), before + 1) << screen_label(c.screen);
    } else {
      ASSERT_EQ(seen.size(), before + 2) << screen_label(c.screen);
      EXPECT_EQ(seen.back().index(), c.loaded_tag) << screen_label(c.screen);
    }
  }
}

TEST_F(DispatchTest, NavigatingToUsersLoadsThemEvenWhileBusy) {
  Driver d = set_up_restaurant();
  d.app().busy = true;
  // The users load starts even though busy is set, and the screen still changes.
  ui::Task<Message> load = d.send_only(M::ScreenSelected{Screen::Users});
  EXPECT_FALSE(load.is_none());
  EXPECT_EQ(d.app().screen, Screen::Users);
}

TEST_F(DispatchTest, SignOutIsRefusedWithALineInTheCartAndDoesNothingWhileBusy) {
  Driver d = set_up_restaurant();
  // One empty line in the cart is enough to refuse sign-out.
  d.app().cart.push_back(OrderLine{});
  d.send(M::SignOutPressed{});
  EXPECT_EQ(d.app().status, "Hold, pay, or void the current order before signing out");
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);

  d.app().cart.clear();
  d.app().busy = true;
  const App busy = d.app();
  d.send(M::SignOutPressed{});
  // While busy, a sign-out changes nothing at all.
  EXPECT_EQ(d.app(), busy);

  d.app().busy = false;
  d.app().discount_input = "2.50";
  d.app().payment_method = PaymentMethod::Card;
  d.send(M::ScreenSelected{Screen::Users});
  // The open user form and the loaded user list are cleared by the sign-out below.
  d.send(M::NewUserPressed{});
  d.send(M::SignOutPressed{});
  EXPECT_EQ(d.app().auth_mode, AuthMode::SignIn);
  EXPECT_FALSE(d.app().current_user);
  EXPECT_EQ(d.app().screen, Screen::Pos);
  EXPECT_TRUE(d.app().username_input.empty());
  EXPECT_TRUE(d.app().users.empty());
  EXPECT_FALSE(d.app().user_form_open);
  // What the previous user left in the amounts stays.
  EXPECT_EQ(d.app().discount_input, "2.50");
  EXPECT_EQ(d.app().payment_method, PaymentMethod::Card);
  EXPECT_TRUE(d.app().customer_display_window);

  // Signing in again with the display still open opens no second one.
  const size_t opened = d.operations_of<ui::op::OpenWindow>().size();
  sign_in(d, "admin", kPassword);
  EXPECT_EQ(d.operations_of<ui::op::OpenWindow>().size(), opened);
}

// Only the register shows the status line: a sign-out refused on any other screen takes the
// cashier there, to the order that stops them and the words that say why.
TEST_F(DispatchTest, ASignOutRefusedOnAnyScreenShowsWhyOnTheRegister) {
  const std::string refused = "Hold, pay, or void the current order before signing out";
  Driver d = set_up_restaurant();
  // A menu item built by hand; adding it puts one line in the cart.
  MenuItem rice;
  rice.id = 90;
  rice.name = "Sticky rice";
  rice.price_cents = 150;
  d.send(M::AddItemPressed{rice});
  for (Screen s : kScreens) {
    SCOPED_TRACE(screen_label(s));
    d.send(M::ScreenSelected{s});
    d.app().menu_search = "lap";  // the menu screen's search is the register's too
    d.send(M::SignOutPressed{});
    EXPECT_EQ(d.app().auth_mode, AuthMode::SignedIn);
    EXPECT_EQ(d.app().screen, Screen::Pos);
    // Taken there as by the navigation bar; on the register itself nothing moves.
    EXPECT_EQ(d.app().menu_search, s == Screen::Pos ? "lap" : "");
    EXPECT_EQ(d.app().cart.size(), 1u);
    EXPECT_TRUE(ui::find_by_text(d.main_view(), refused));
    EXPECT_TRUE(ui::find_by_text(d.main_view(), "Sticky rice"));
  }
}

// The keyboard goes where a fresh start puts it: the sign-in card's username.
TEST_F(DispatchTest, SignOutGivesTheKeyboardToTheUsernameInput) {
  Driver d = set_up_restaurant();
  d.send(M::ScreenSelected{Screen::Receipts});
  d.send(M::SignOutPressed{});
  ASSERT_EQ(d.app().auth_mode, AuthMode::SignIn);
  // The last focus operation issued targets the username input.
  const auto focus = d.operations_of<ui::op::FocusId>();
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back().id, kSignInUsernameInput);
  auto input = ui::find_by_id(d.main_view(), kSignInUsernameInput);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->node().placeholder, "Username");
}

TEST_F(DispatchTest, DisplayButtonsOpenOnceThenBringToTheFront) {
  Driver d = set_up_restaurant();
  const ui::WindowId customer = *d.app().customer_display_window;
  d.close_window(customer);
  EXPECT_FALSE(d.app().customer_display_window);

  d.send(M::CustomerDisplayPressed{});
  ASSERT_TRUE(d.app().customer_display_window);
  const ui::WindowId reopened = *d.app().customer_display_window;
  // A reopened display gets a new id.
  EXPECT_NE(reopened, customer);
  d.send(M::CustomerDisplayPressed{});
  EXPECT_EQ(d.app().customer_display_window, reopened);
  auto raised = d.operations_of<ui::op::GainFocus>();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].id, reopened);

  d.send(M::KitchenDisplayPressed{});
  ASSERT_TRUE(d.app().kitchen_display_window);
  auto opened = d.operations_of<ui::op::OpenWindow>();
  // The kitchen display opens at 1100 by 750.
  EXPECT_EQ(opened.back().settings.width, 1100);
  EXPECT_EQ(opened.back().settings.height, 750);
  // Three windows are open: the main window, the customer display and the kitchen display.
  EXPECT_EQ(d.open_windows().size(), 3u);

  // Closing the kitchen display forgets only its id; an unknown id changes nothing.
  d.close_window(*d.app().kitchen_display_window);
  EXPECT_FALSE(d.app().kitchen_display_window);
  EXPECT_EQ(d.app().customer_display_window, reopened);
  const App before = d.app();
  // An id that matches no window changes nothing and does not end the program.
  d.send(M::WindowClosed{ui::WindowId::unique()});
  EXPECT_EQ(d.app(), before);
  EXPECT_FALSE(d.exited());
}

TEST_F(DispatchTest, ClosingTheMainWindowEndsTheProgramWithDisplaysOpen) {
  Driver d = set_up_restaurant();
  d.send(M::KitchenDisplayPressed{});
  ASSERT_TRUE(d.app().customer_display_window);
  // Closing the main window yields a single exit operation, even with both displays open.
  ui::Task<Message> t = d.send_only(M::WindowClosed{d.app().main_window});
  ASSERT_EQ(t.operations().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ui::op::Exit>(t.operations()[0]));
}

TEST_F(DispatchTest, TabMovesTheFocusOnTheSignInCardAndInTheOpenUserForm) {
  set_up_restaurant();
  Driver d = start();
  d.press(ui::Key::Tab);
  d.press(ui::Key::Tab, ui::Modifiers{.shift = true});
  ASSERT_EQ(d.operations().size(), 3u);  // the main window's open, then the two moves
  EXPECT_TRUE(std::holds_alternative<ui::op::FocusNext>(d.operations()[1]));
  EXPECT_TRUE(std::holds_alternative<ui::op::FocusPrevious>(d.operations()[2]));

  // Keys in another window, and other keys on the card, do nothing.
  d.press_in(ui::WindowId::unique(), ui::Key::Tab);
  d.press(ui::Key::Escape);
  EXPECT_EQ(d.operations().size(), 3u);

  sign_in(d, "admin", kPassword);
  d.send(M::ScreenSelected{Screen::Users});
  const size_t before = d.operations().size();
  d.press(ui::Key::Tab);  // the form is closed
  EXPECT_EQ(d.operations().size(), before);
  d.send(M::NewUserPressed{});
  d.press(ui::Key::Tab, ui::Modifiers{.shift = true});
  // Enter adds no operation; only the Shift+Tab does.
  d.press(ui::Key::Enter);
  ASSERT_EQ(d.operations().size(), before + 1);
  EXPECT_TRUE(std::holds_alternative<ui::op::FocusPrevious>(d.operations().back()));
}

TEST_F(DispatchTest, TabOnTheSetupCardDoesNothing) {
  Driver d = start();
  ASSERT_EQ(d.app().auth_mode, AuthMode::Setup);
  d.press(ui::Key::Tab);
  // Only the main window's open operation has been issued.
  EXPECT_EQ(d.operations().size(), 1u);
}

TEST_F(DispatchTest, LanguageAndWindowOpenedNeedNoGuard) {
  Driver d(loading_app());  // still loading and busy
  d.send(M::LanguageSelected{Language::Lao});
  EXPECT_EQ(d.app().language, Language::Lao);
  const App before = d.app();
  // The window-opened message returns no task and changes nothing.
  EXPECT_TRUE(d.send_only(M::WindowOpened{}).is_none());
  EXPECT_EQ(d.app(), before);
}

// The seeded tables come back with every load, so the lowest-number rule is shown on a
// hand-made result.
TEST(StartUpData, TheFirstTableIsSelectedWhenThereAreTables) {
  App app;
  InitialData data;
  // Tables 3, 5 and 8 leave table 3, the lowest number, selected.
  for (int n : {3, 5, 8}) {
    DiningTable t;
    t.number = static_cast<TableNumber>(n);
    data.tables.push_back(t);
  }
  update(app, M::InitialDataLoaded{data});
  EXPECT_EQ(app.selected_table, 3);

  App empty;
  empty.selected_table = 4;
  // With no tables, the earlier choice of 4 is kept; empty data also leaves the app in setup mode.
  update(empty, M::InitialDataLoaded{InitialData{}});
  EXPECT_EQ(empty.selected_table, 4);
  EXPECT_EQ(empty.auth_mode, AuthMode::Setup);
}

// The start-up host stays in effect unless the file stores a host of its own; an empty stored
// text is no host.
TEST(StartUpData, AStoredHostReplacesTheStartUpHost) {
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> in_effect;
  };
  const Case cases[] = {
      {std::nullopt, "10.0.0.9"},
      {"", "10.0.0.9"},
      {"10.0.0.7", "10.0.0.7"},
  };
  for (const Case& c : cases) {
    App app = initial_app({.db_path = "quorvanta.db",
                           .main_window = ui::WindowId::unique(),
                           .printer_host = "10.0.0.9",
                           .printer_port = 9101});
    InitialData data;
    data.printer.printer_host = c.stored;
    data.printer.printer_port = 9200;
    update(app, M::InitialDataLoaded{data});
    EXPECT_EQ(app.printer_host, c.in_effect) << c.stored.value_or("<none>");
    EXPECT_EQ(app.printer_host_input, c.in_effect.value_or("")) << c.stored.value_or("<none>");
    EXPECT_EQ(app.printer_port, 9200);
    EXPECT_EQ(app.printer_port_input, "9200");
  }
}

// Failed loads clear the busy flag and leave the lists they would have replaced.
TEST(ResultErrors, GoToTheirAreasErrorLine) {
  App app;
  app.users = {User{.id = 1, .name = "Noy", .username = "noy"}};
  app.open_orders = {Order{}};
  app.tables = {DiningTable{}};
  const App before = app;

  // The users error lands on the form's error line and clears busy.
  update(app, M::UsersLoaded{fail("disk I/O error")});
  EXPECT_EQ(app.user_form.error, "disk I/O error");
  EXPECT_FALSE(app.busy);

  app.busy = true;
  // An orders failure is reported on the status line, yet a task is still returned, so busy stays
  // set until that result arrives.
  ui::Task<Message> reload = update(app, M::OpenOrdersLoaded{fail("locked")});
  EXPECT_EQ(app.status, "Order error: locked");
  EXPECT_TRUE(app.busy);  // the tables reload follows either way
  EXPECT_FALSE(reload.is_none());

  // The tables failure ends the chain and clears busy; all three lists are as they were before.
  update(app, M::TablesLoaded{fail("gone")});
  EXPECT_EQ(app.status, "Table error: gone");
  EXPECT_FALSE(app.busy);
  EXPECT_EQ(app.users, before.users);
  EXPECT_EQ(app.open_orders, before.open_orders);
  EXPECT_EQ(app.tables, before.tables);
}

// A handler takes only its own area's messages: another area's kind does not even convert.
static_assert(std::is_invocable_v<decltype(&update_auth), App&, M::SignInSubmitted>);
static_assert(!std::is_invocable_v<decltype(&update_auth), App&, M::UsersLoaded>);
static_assert(std::is_invocable_v<decltype(&update_users), App&, M::UsersLoaded>);
static_assert(!std::is_invocable_v<decltype(&update_users), App&, M::SignInSubmitted>);

}  // namespace
