/*
 * Checks the users screen that users_view builds. It covers the row buttons by who is signed in
 * and whether the app is busy, the row texts and fonts in English and Lao, the empty list, the
 * create and edit form's texts, the form's Enter and input messages, the marked role and status
 * choices, the error line and backdrop, and the main window. users_screen seeds admin Ann, who is
 * also the signed-in user from test_user, with Bo and Chan, and with_form opens the form either
 * for a new account or for an existing id. Nodes are looked up through the support helpers, which
 * match on exact text, label or placeholder and fail the test when nothing matches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/users.h"
#include "screens/view.h"
#include "view_test_support.h"

namespace {

User user(int64_t id, std::string name, std::string username, UserRole role,
          UserStatus status = UserStatus::Active) {
  // The status defaults to Active, so only Bo is made Inactive below.
  return User{.id = id,
              .name = std::move(name),
              .username = std::move(username),
              .role = role,
              .status = status};
}

// The administrator Ann (id 1) signed in on the users screen with Ann, Bo (staff, inactive)
// and Chan (admin).
App users_screen(Language language = Language::English) {
  App app = signed_in_app(UserRole::Admin, Screen::Users);
  app.language = language;
  // Ann's id 1 equals the id test_user gives the signed-in user, so her row is the one expected to
  // read "Signed in" instead of "Edit".
  app.users = {user(1, "Ann", "ann", UserRole::Admin),
               user(2, "Bo", "bo", UserRole::Staff, UserStatus::Inactive),
               user(3, "Chan", "chan", UserRole::Admin)};
  return app;
}

App with_form(App app, std::optional<int64_t> editing) {
  // Opens the form and sets only the edited id; the other form fields keep whatever the App holds.
  // An empty id gives the create texts and a number gives the edit texts, as the form tests
  // expect.
  app.user_form_open = true;
  app.user_form.editing_user_id = editing;
  return app;
}

// The buttons showing exactly `label`, in drawing order.
std::vector<View> buttons_reading(const View& root, std::string_view label) {
  std::vector<View> out;
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button)) {
    auto t = ui::texts(b);
    // Unlike button_labels, buttons without text are skipped instead of yielding an empty string,
    // and only the first text is compared.
    if (!t.empty() && t.front() == label) out.push_back(b);
  }
  return out;
}

bool lao(const View& v) {
  // True only for the exact Lao font; the default font and any other font both give false.
  return v.node().font == lao_font();
}

}  // namespace

TEST(UsersView, RowButtonsByWhoIsSignedInAndBusy) {
  struct Case {
    const char* what;
    bool signed_in;
    bool busy;
    // Ann's, Bo's and Chan's row buttons: their label and whether they act.
    std::vector<std::pair<std::string, bool>> rows;
  };
  // Busy leaves the Edit buttons active, the signed-in user's own row never acts, and with nobody
  // signed in every row reads Edit and none of them acts.
  const Case cases[] = {
      {"own row", true, false, {{"Signed in", false}, {"Edit", true}, {"Edit", true}}},
      {"busy", true, true, {{"Signed in", false}, {"Edit", true}, {"Edit", true}}},
      {"nobody signed in", false, false, {{"Edit", false}, {"Edit", false}, {"Edit", false}}},
  };
  for (const Case& c : cases) {
    App app = users_screen();
    app.busy = c.busy;
    // Only current_user is cleared while auth_mode stays SignedIn, so the rows depend on
    // current_user alone.
    if (!c.signed_in) app.current_user.reset();
    View root = users_view(app);
    std::vector<View> row_buttons;
    for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button)) {
      auto t = ui::texts(b);
      // front() is read without an empty check, so every button on this screen is expected to
      // carry at least one text.
      if (t.front() == "Edit" || t.front() == "Signed in") row_buttons.push_back(b);
    }
    ASSERT_EQ(row_buttons.size(), 3u) << c.what;
    // Row buttons are paired with app.users by index, so they must be drawn in list order.
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ui::texts(row_buttons[i]).front(), c.rows[i].first) << c.what << " row " << i;
      EXPECT_EQ(row_buttons[i].enabled(), c.rows[i].second) << c.what << " row " << i;
      EXPECT_EQ(row_buttons[i].node().padding, ui::Padding(5, 10));
      if (c.rows[i].second) {
        // The Edit message carries the whole User of its row, compared against the same App's
        // list.
        EXPECT_EQ(row_buttons[i].press_message(), Message(Message::EditUserPressed{app.users[i]}));
      }
    }
  }
}

TEST(UsersView, RowsShowNameUsernameRoleCodeAndStatusInBothLanguages) {
  struct Case {
    Language language;
    const char* active;
    const char* inactive;
    const char* signed_in;
    const char* edit;
  };
  // Only the status words and the row button labels differ per language here; names, usernames and
  // role codes stay the same in both.
  const Case cases[] = {{Language::English, "Active", "Inactive", "Signed in", "Edit"},
                        {Language::Lao, "ເປີດໃຊ້ງານ", "ປິດໃຊ້ງານ", "ກຳລັງໃຊ້ງານ", "ແກ້ໄຂ"}};
  for (const Case& c : cases) {
    const bool in_lao = c.language == Language::Lao;
    View root = users_view(users_screen(c.language));
    // Each row reads name, username, role code, status, then its button; the role codes "admin"
    // and "staff" appear untranslated in both languages.
    const std::vector<std::string> expected = {
        in_lao ? "ຜູ້ໃຊ້" : "Users",
        in_lao ? "ຈັດການພະນັກງານທີ່ສາມາດເຂົ້າລະບົບເຄື່ອງນີ້ໄດ້."
               : "Manage staff who can sign in on this register.",
        in_lao ? "+ ສ້າງຜູ້ໃຊ້" : "+ Create user",
        "Ann",
        "ann",
        "admin",
        c.active,
        c.signed_in,
        "Bo",
        "bo",
        "staff",
        c.inactive,
        c.edit,
        "Chan",
        "chan",
        "admin",
        c.active,
        c.edit};
    EXPECT_EQ(ui::texts(root), expected);
    // Names, usernames, title, subtitle and the create button follow the language's font;
    // role code, status and row button keep the default font in both languages.
    for (const char* t :
         {"Ann", "bo", expected[0].c_str(), expected[1].c_str(), expected[2].c_str()})
      EXPECT_EQ(lao(text_node(root, t)), in_lao) << t;
    for (const char* t : {"admin", "staff", c.active, c.inactive, c.signed_in, c.edit})
      EXPECT_TRUE(text_node(root, t).node().font.is_default()) << t;
    // Names are drawn at 17 points, usernames at 12 and the screen title at 28, whatever the
    // language.
    EXPECT_EQ(text_node(root, "Ann").node().text_size, 17.f);
    EXPECT_EQ(text_node(root, "ann").node().text_size, 12.f);
    EXPECT_EQ(text_node(root, expected[0]).node().text_size, 28.f);
  }
}

TEST(UsersView, AnEmptyListShowsOnlyTheHeader) {
  App app = users_screen();
  app.users.clear();
  View root = users_view(app);
  // With no users, only the header remains: title, subtitle and the create button.
  EXPECT_EQ(ui::texts(root),
            (std::vector<std::string>{"Users", "Manage staff who can sign in on this register.",
                                      "+ Create user"}));
  EXPECT_EQ(button_node(root, "+ Create user").press_message(), Message(Message::NewUserPressed{}));
  app.busy = true;
  // The create button is rebuilt from a busy App and must then be disabled.
  EXPECT_FALSE(button_node(users_view(app), "+ Create user").enabled());
}

TEST(UsersView, TheFormsTextsByModeLanguageAndBusy) {
  struct Case {
    Language language;
    std::optional<int64_t> editing;
    bool busy;
    const char* title;
    const char* subtitle;
    const char* password_placeholder;
    const char* save;
  };
  // Five cases cover create and edit in both languages, with busy mixed in, so each title,
  // subtitle, placeholder and save label is checked against its mode.
  const Case cases[] = {
      {Language::English, std::nullopt, false, "Create user",
       "Create a staff or administrator account for this restaurant.", "At least 8 characters",
       "Create user"},
      {Language::English, 2, false, "Edit user",
       "Update this account. Leave the password blank to keep the current password.",
       "Leave blank to keep current password", "Save changes"},
      {Language::English, 2, true, "Edit user",
       "Update this account. Leave the password blank to keep the current password.",
       "Leave blank to keep current password", "Creating…"},
      {Language::Lao, std::nullopt, true, "ສ້າງຜູ້ໃຊ້", "ສ້າງບັນຊີພະນັກງານ ຫຼື ຜູ້ດູແລສຳລັບຮ້ານນີ້.",
       "ຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ", "ກຳລັງສ້າງ…"},
      {Language::Lao, 2, false, "ແກ້ໄຂຜູ້ໃຊ້", "ແກ້ໄຂບັນຊີນີ້. ປ່ອຍລະຫັດຜ່ານຫວ່າງໄວ້ເພື່ອໃຊ້ລະຫັດເກົ່າ.",
       "ປ່ອຍຫວ່າງໄວ້ເພື່ອໃຊ້ລະຫັດຜ່ານເດີມ", "ບັນທຶກການແກ້ໄຂ"},
  };
  for (const Case& c : cases) {
    App app = with_form(users_screen(c.language), c.editing);
    app.busy = c.busy;
    View root = users_view(app);
    const bool in_lao = c.language == Language::Lao;
    const std::string what = std::string(c.title) + (c.busy ? " busy" : "");
    // The title is the last text of its name: the header's create button reads "+ …".
    auto titles = ui::find_all(root, [&](const ui::Node& n) {
      return n.kind == ui::Kind::Text && n.text == c.title && n.text_size == 24.f;
    });
    ASSERT_EQ(titles.size(), 1u) << what;
    EXPECT_EQ(lao(titles[0]), in_lao) << what;
    EXPECT_EQ(lao(text_node(root, c.subtitle)), in_lao) << what;
    // The password input is found by its placeholder, which depends on the mode, and it must be
    // secure in every case.
    View password = input_node(root, c.password_placeholder);
    EXPECT_TRUE(password.node().secure) << what;
    EXPECT_EQ(lao(password), in_lao) << what;
    EXPECT_EQ(lao(input_node(root, "username")), in_lao) << what;

    // The save button is found by its exact label, and the last match is taken because the form is
    // drawn after the screen's own buttons.
    auto saves = buttons_reading(root, c.save);
    ASSERT_FALSE(saves.empty()) << what;
    View save = saves.back();
    // The dialog buttons use 10 by 18 padding, unlike the 5 by 10 padding of the row buttons.
    EXPECT_EQ(save.node().padding, ui::Padding(10, 18));
    EXPECT_EQ(lao(text_node(save, c.save)), in_lao) << what;
    const char* cancel = in_lao ? "ຍົກເລີກ" : "Cancel";
    // While busy the save, cancel and close buttons do nothing; the choices still act.
    EXPECT_EQ(save.enabled(), !c.busy) << what;
    EXPECT_EQ(button_node(root, cancel).enabled(), !c.busy) << what;
    EXPECT_EQ(button_node(root, "✕").enabled(), !c.busy) << what;
    if (!c.busy) {
      EXPECT_EQ(save.press_message(), Message(Message::UserFormSubmitted{}));
      EXPECT_EQ(button_node(root, cancel).press_message(), Message(Message::UserFormCancelled{}));
      EXPECT_EQ(button_node(root, "✕").press_message(), Message(Message::UserFormCancelled{}));
    }
    // The Admin role choice sends its message whether or not the app is busy.
    EXPECT_EQ(button_node(root, in_lao ? "ຜູ້ດູແລ" : "Admin").press_message(),
              Message(Message::UserFormRoleSelected{UserRole::Admin}))
        << what;
  }
}

TEST(UsersView, EnterSubmitsOnlyFromThePasswordAndEditsSendTheirMessages) {
  // Uses the create form, whose password placeholder is "At least 8 characters".
  View root = users_view(with_form(users_screen(), std::nullopt));
  View name = input_node(root, "Staff name");
  View username = input_node(root, "username");
  View password = input_node(root, "At least 8 characters");
  // Pressing Enter in the name or username field gives no message; only the password field submits
  // the form.
  EXPECT_FALSE(name.submit_message());
  EXPECT_FALSE(username.submit_message());
  EXPECT_EQ(password.submit_message(), Message(Message::UserFormSubmitted{}));
  // Each field wraps the typed text in its own change message.
  EXPECT_EQ(name.input_message("Noy"), Message(Message::UserFormNameChanged{"Noy"}));
  EXPECT_EQ(username.input_message("noy"), Message(Message::UserFormUsernameChanged{"noy"}));
  EXPECT_EQ(password.input_message("pw"), Message(Message::UserFormPasswordChanged{"pw"}));
  EXPECT_FALSE(name.node().secure);
  EXPECT_EQ(name.node().padding, ui::Padding(10));
  EXPECT_EQ(text_node(root, "Name").node().text_size, 12.f);
}

TEST(UsersView, TheChoicesMarkExactlyTheFormsRoleAndStatus) {
  struct Case {
    UserRole role;
    UserStatus status;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {UserRole::Staff, UserStatus::Active, {"✓ Staff", "Admin", "✓ Active", "Inactive"}},
      {UserRole::Admin, UserStatus::Inactive, {"Staff", "✓ Admin", "Active", "✓ Inactive"}},
  };
  for (const Case& c : cases) {
    // Edits Chan's account (id 3) with the role and status set per case.
    App app = with_form(users_screen(), 3);
    app.user_form.role = c.role;
    app.user_form.status = c.status;
    app.busy = true;
    View root = users_view(app);
    // Both the plain and the checked spelling of every label are listed, so the filter keeps
    // whichever form is drawn; the order of shown then also fixes Staff before Admin and role
    // before status.
    const std::vector<std::string> choices = {"Staff",  "✓ Staff",  "Admin",    "✓ Admin",
                                              "Active", "✓ Active", "Inactive", "✓ Inactive"};
    std::vector<std::string> shown;
    for (const std::string& l : button_labels(root))
      if (contains(choices, l)) shown.push_back(l);
    EXPECT_EQ(shown, c.labels);
    // Every choice acts, the marked one too, also while busy.
    EXPECT_EQ(button_node(root, c.labels[0]).press_message(),
              Message(Message::UserFormRoleSelected{UserRole::Staff}));
    EXPECT_EQ(button_node(root, c.labels[1]).press_message(),
              Message(Message::UserFormRoleSelected{UserRole::Admin}));
    EXPECT_EQ(button_node(root, c.labels[2]).press_message(),
              Message(Message::UserFormStatusSelected{UserStatus::Active}));
    EXPECT_EQ(button_node(root, c.labels[3]).press_message(),
              Message(Message::UserFormStatusSelected{UserStatus::Inactive}));
  }
  // A form opened for a new account marks Staff and Active.
  App fresh = users_screen();
  fresh.user_form = UserForm{};
  fresh.user_form_open = true;
  // button_node already fails the test if no button reads the checked label, so finding it checks
  // the marks on a fresh form, and enabled() adds that it acts.
  EXPECT_TRUE(button_node(users_view(fresh), "✓ Staff").enabled());
  EXPECT_TRUE(button_node(users_view(fresh), "✓ Active").enabled());
}

TEST(UsersView, TheFormsErrorLineAndTheBackdrop) {
  App app = with_form(users_screen(Language::Lao), std::nullopt);
  View root = users_view(app);
  // Even without an error, and in Lao, the form draws exactly one empty line in the error color.
  auto errors = ui::find_all(
      root, [](const ui::Node& n) { return n.kind == ui::Kind::Text && n.color == kErrorColor; });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].content(), "");
  app.user_form.error = "Name and username are required";
  View with_error = users_view(app);
  View line = text_node(with_error, "Name and username are required");
  // The error text keeps the default font and the shared error size although the form is in Lao.
  EXPECT_EQ(line.node().text_size, kErrorTextSize);
  EXPECT_TRUE(line.node().font.is_default());

  // The backdrop cancels also while busy; the closed form draws no backdrop.
  app.busy = true;
  auto backdrops = ui::find_all_by_kind(users_view(app), ui::Kind::MouseArea);
  ASSERT_EQ(backdrops.size(), 1u);
  EXPECT_EQ(backdrops[0].press_message(), Message(Message::UserFormCancelled{}));
  // Closing the form while still busy removes the backdrop entirely.
  app.user_form_open = false;
  EXPECT_TRUE(ui::find_all_by_kind(users_view(app), ui::Kind::MouseArea).empty());
}

TEST(UsersView, TheMainWindowShowsItUnderTheNavigationBar) {
  // The navigation chip for the current screen reads "● Users", and the screen's create button is
  // present in the same tree.
  View root = view(users_screen(), users_screen().main_window);
  EXPECT_TRUE(ui::find_button(root, "+ Create user"));
  EXPECT_TRUE(ui::find_button(root, "● Users"));
}
