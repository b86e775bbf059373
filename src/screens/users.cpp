/*
 * Builds the staff accounts screen: a header with a new-user button over a lazily built list of
 * one row per user, and, while app.user_form_open is set, the account form as a modal over that
 * page. Rows, fields and choice buttons only build widgets; every press, keystroke or choice comes
 * back as a Message built here, and the form shows whatever app.user_form holds. Editing and
 * creating share one form, told apart only by whether editing_user_id is set. The header, cancel
 * and close buttons pass their messages through unless_busy with app.busy.
 */
#include "screens/users.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/message.h"
#include "screens/common/screen_texts.h"
#include "screens/common/ui_text.h"
#include "screens/common/wording.h"

namespace {

// Makes a text callback that wraps each typed text in a message of type Kind, so
// sends<Message::UserFormNameChanged>() turns the text "abc" into UserFormNameChanged{"abc"}.
template <class Kind>
TextMessage sends() {
  return [](std::string text) { return Kind{std::move(text)}; };
}

// "Signed in" is wider than "Edit", in both languages; one width for the row button keeps the
// role and status columns of every row in line.
constexpr float kRowButtonWidth = 120;

// The three texts of a row that carry no font of their own: the default font in both languages.
View user_row(const App& app, const User& user) {
  const Wording t(app.language);
  const ui::Font font = font_for(app.language);
  // With nobody signed in no row is one's own, and press below stays empty, so every button reads
  // Edit but sends nothing.
  const bool own = app.current_user && app.current_user->id == user.id;
  std::optional<Message> press;
  // A signed-in user may edit any account but their own; their own row's button stays without a
  // message.
  if (app.current_user && !own) press = Message::EditUserPressed{user};
  View button =
      ui::button<Message>(own ? t.words(users_text::kSignedIn) : t.words(users_text::kEdit))
          .padding(5, 10)
          .width(kRowButtonWidth)
          .on_press(std::move(press));
  // Name over username takes all width the fixed 90-wide role and status texts and the fixed-width
  // button leave, so those columns start at the same place in every row.
  View who = ui::column<Message>({ui::text<Message>(user.name).size(17).font(font),
                                  ui::text<Message>(user.username).size(12).font(font)})
                 .spacing(4)
                 .width(ui::Fill);
  // Any status other than Active is shown as Inactive.
  const std::string status = user.status == UserStatus::Active ? t.words(users_text::kActive)
                                                               : t.words(users_text::kInactive);
  // The role column shows the role's stored text as it is, not a Wording text.
  return ui::container<Message>(
             ui::row<Message>({std::move(who),
                               ui::text<Message>(std::string(stored_text(user.role))).width(90),
                               ui::text<Message>(status).width(90), std::move(button)})
                 .align_y(ui::Align::Center))
      .padding(12)
      .width(ui::Fill)
      .id("user-" + std::to_string(user.id));  // keeps its widgets when another row changes
}

// The header's title column fills the row so the new-user button sits at its right end; the list
// below fills the rest of the page.
View users_page(const App& app) {
  const Wording t(app.language);
  const ui::Font font = font_for(app.language);
  View header =
      ui::row<Message>(
          {ui::column<Message>(
               {ui::text<Message>(t.words(users_text::kUsers)).size(28).font(font),
                ui::text<Message>(t.words(users_text::kManageStaffWhoCanSign)).font(font)})
               .spacing(4)
               .width(ui::Fill),
           ui::button<Message>(ui::text<Message>(t.words(users_text::kNewUser)).font(font))
               .padding(10, 16)
               .on_press(unless_busy(app.busy, Message::NewUserPressed{}))})
          .align_y(ui::Align::Center);
  // Rows follow the order of app.users; reserving first avoids regrowth for long lists.
  std::vector<View> rows;
  rows.reserve(app.users.size());
  for (const User& user : app.users) rows.push_back(user_row(app, user));
  // A lazy column, so only rows in view get widgets and the row ids set in user_row let them keep
  // their widgets.
  View list = ui::lazy_column<Message>(std::move(rows)).spacing(8);
  return ui::column<Message>({std::move(header), std::move(list)})
      .spacing(14)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

// One choice button per option, in the order given, marked when its value equals current;
// sends_choice maps each value to the message that button sends.
template <class Option>
View choice_group(const App& app, std::string label,
                  std::initializer_list<std::pair<Option, std::string>> options, Option current,
                  std::function<std::optional<Message>(Option)> sends_choice) {
  const ui::Font font = font_for(app.language);
  std::vector<View> buttons;
  for (const auto& [value, text] : options)
    buttons.push_back(
        choice_button(text, value == current, sends_choice(value), font).padding(5, 10));
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(12).font(font),
                              ui::row<Message>(std::move(buttons)).spacing(8)})
      .spacing(5);
}

// Whether editing_user_id is set switches the title, subtitle, password placeholder and save label
// between editing and creating.
View user_form(const App& app) {
  const Wording t(app.language);
  // The Lao flag goes to every field as well as choosing the form's own font.
  const bool lao = app.language == Language::Lao;
  const ui::Font font = font_for(lao);
  const UserForm& form = app.user_form;
  const bool editing = form.editing_user_id.has_value();
  View title_row = ui::row<Message>({ui::text<Message>(editing ? t.words(users_text::kEditUser)
                                                               : t.words(users_text::kCreateUser))
                                         .size(24)
                                         .font(font)
                                         .width(ui::Fill),
                                     ui::button<Message>("✕").padding(5, 10).on_press(
                                         unless_busy(app.busy, Message::UserFormCancelled{}))})
                       .align_y(ui::Align::Center);
  View subtitle = ui::text<Message>(editing ? t.words(users_text::kUpdateThisAccountLeaveThe)
                                            : t.words(users_text::kCreateAStaffOrAdministrator))
                      .font(font);
  View role = choice_group<UserRole>(app, t.words(users_text::kRole),
                                     {{UserRole::Staff, t.words(users_text::kStaff)},
                                      {UserRole::Admin, t.words(users_text::kAdmin)}},
                                     form.role,
                                     [](UserRole r) { return Message::UserFormRoleSelected{r}; });
  View status = choice_group<UserStatus>(
      app, t.words(users_text::kStatus),
      {{UserStatus::Active, t.words(users_text::kActive)},
       {UserStatus::Inactive, t.words(users_text::kInactive)}},
      form.status, [](UserStatus s) { return Message::UserFormStatusSelected{s}; });
  View cancel = ui::button<Message>(ui::text<Message>(t.words(users_text::kCancel)).font(font))
                    .padding(10, 18)
                    .on_press(unless_busy(app.busy, Message::UserFormCancelled{}));
  View save =
      task_button(editing ? t.words(users_text::kSaveChanges) : t.words(users_text::kCreateUser),
                  t.words(users_text::kCreating), app.busy, Message::UserFormSubmitted{}, font)
          .padding(10, 18);
  // Only the password field sends UserFormSubmitted on Enter; name and username pass no submit
  // message, so Enter there does nothing. The password alone is masked.
  return ui::column<Message>(
             {std::move(title_row), std::move(subtitle),
              user_form_field(lao, t.words(users_text::kName), t.words(users_text::kStaffName),
                              form.name, sends<Message::UserFormNameChanged>(), false,
                              std::nullopt),
              user_form_field(lao, t.words(users_text::kUsername), "username", form.username,
                              sends<Message::UserFormUsernameChanged>(), false, std::nullopt),
              user_form_field(lao, t.words(users_text::kPassword),
                              editing ? t.words(users_text::kLeaveBlankToKeepCurrent)
                                      : t.words(users_text::kAtLeast8Characters),
                              form.password, sends<Message::UserFormPasswordChanged>(), true,
                              Message::UserFormSubmitted{}),
              std::move(role), std::move(status), error_line(form.error),
              ui::row<Message>({std::move(cancel), std::move(save)})
                  .spacing(10)
                  .align_y(ui::Align::Center)})
      .width(500)
      .spacing(14);
}

}  // namespace

// Every form field shares one look: 12-pixel labels and 10 pixels of input padding.
View user_form_field(bool lao, std::string label, std::string placeholder, std::string value,
                     TextMessage on_input, bool secure, std::optional<Message> on_submit) {
  return labelled_input(lao, {.label_size = 12, .input_padding = 10}, std::move(label),
                        std::move(placeholder), std::move(value), std::move(on_input), secure,
                        std::move(on_submit));
}

// With the form closed the page is returned alone through uncovered; open, the page stays under
// the modal form, which gets UserFormCancelled as its own message.
View users_view(const App& app) {
  View page = users_page(app);
  if (!app.user_form_open) return uncovered(std::move(page));
  return modal(std::move(page), user_form(app), Message::UserFormCancelled{});
}
