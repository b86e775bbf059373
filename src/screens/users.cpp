#include "screens/users.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/message.h"
#include "screens/common/ui_text.h"

namespace {

struct Texts {
  Language language;
  std::string operator()(std::string_view english, std::string_view lao) const {
    return std::string(pick(language, english, lao));
  }
};

template <class Kind>
std::function<Message(std::string)> sends() {
  return [](std::string text) { return Message(Kind{std::move(text)}); };
}

// "Signed in" is wider than "Edit", in both languages; one width for the row button keeps the
// role and status columns of every row in line.
constexpr float kRowButtonWidth = 120;

// The three texts of a row that carry no font of their own: the default font in both languages.
View user_row(const App& app, const User& user) {
  const Texts t{app.language};
  const ui::Font font = font_for(app.language);
  const bool own = app.current_user && app.current_user->id == user.id;
  std::optional<Message> press;
  if (app.current_user && !own) press = Message::EditUserPressed{user};
  View button = ui::button<Message>(own ? t("Signed in", "ກຳລັງໃຊ້ງານ") : t("Edit", "ແກ້ໄຂ"))
                    .padding(5, 10)
                    .width(kRowButtonWidth)
                    .on_press(std::move(press));
  View who = ui::column<Message>({ui::text<Message>(user.name).size(17).font(font),
                                  ui::text<Message>(user.username).size(12).font(font)})
                 .spacing(4)
                 .width(ui::Fill);
  const std::string status =
      user.status == UserStatus::Active ? t("Active", "ເປີດໃຊ້ງານ") : t("Inactive", "ປິດໃຊ້ງານ");
  return ui::container<Message>(
             ui::row<Message>({std::move(who),
                               ui::text<Message>(std::string(stored_text(user.role))).width(90),
                               ui::text<Message>(status).width(90), std::move(button)})
                 .align_y(ui::Align::Center))
      .padding(12)
      .width(ui::Fill);
}

View users_page(const App& app) {
  const Texts t{app.language};
  const ui::Font font = font_for(app.language);
  View header =
      ui::row<Message>(
          {ui::column<Message>(
               {ui::text<Message>(t("Users", "ຜູ້ໃຊ້")).size(28).font(font),
                ui::text<Message>(t("Manage staff who can sign in on this register.",
                                    "ຈັດການພະນັກງານທີ່ສາມາດເຂົ້າລະບົບເຄື່ອງນີ້ໄດ້."))
                    .font(font)})
               .spacing(4)
               .width(ui::Fill),
           ui::button<Message>(ui::text<Message>(t("+ Create user", "+ ສ້າງຜູ້ໃຊ້")).font(font))
               .padding(10, 16)
               .on_press(unless_busy(app.busy, Message::NewUserPressed{}))})
          .align_y(ui::Align::Center);
  std::vector<View> rows;
  rows.reserve(app.users.size());
  for (const User& user : app.users) rows.push_back(user_row(app, user));
  View list = ui::scrollable<Message>(ui::column<Message>(std::move(rows)).spacing(8));
  return ui::column<Message>({std::move(header), std::move(list)})
      .spacing(14)
      .padding(20)
      .width(ui::Fill)
      .height(ui::Fill);
}

template <class Option>
View choice_group(const App& app, std::string label,
                  std::initializer_list<std::pair<Option, std::string>> options, Option current,
                  std::function<Message(Option)> sends_choice) {
  const ui::Font font = font_for(app.language);
  std::vector<View> buttons;
  for (const auto& [value, text] : options)
    buttons.push_back(
        choice_button(text, value == current, sends_choice(value), font).padding(5, 10));
  return ui::column<Message>({ui::text<Message>(std::move(label)).size(12).font(font),
                              ui::row<Message>(std::move(buttons)).spacing(8)})
      .spacing(5);
}

View user_form(const App& app) {
  const Texts t{app.language};
  const bool lao = app.language == Language::Lao;
  const ui::Font font = font_for(lao);
  const UserForm& form = app.user_form;
  const bool editing = form.editing_user_id.has_value();
  View title_row = ui::row<Message>({ui::text<Message>(editing ? t("Edit user", "ແກ້ໄຂຜູ້ໃຊ້")
                                                               : t("Create user", "ສ້າງຜູ້ໃຊ້"))
                                         .size(24)
                                         .font(font)
                                         .width(ui::Fill),
                                     ui::button<Message>("✕").padding(5, 10).on_press(
                                         unless_busy(app.busy, Message::UserFormCancelled{}))})
                       .align_y(ui::Align::Center);
  View subtitle =
      ui::text<Message>(
          editing ? t("Update this account. Leave the password blank to keep the current password.",
                      "ແກ້ໄຂບັນຊີນີ້. ປ່ອຍລະຫັດຜ່ານຫວ່າງໄວ້ເພື່ອໃຊ້ລະຫັດເກົ່າ.")
                  : t("Create a staff or administrator account for this restaurant.",
                      "ສ້າງບັນຊີພະນັກງານ ຫຼື ຜູ້ດູແລສຳລັບຮ້ານນີ້."))
          .font(font);
  View role = choice_group<UserRole>(
      app, t("Role", "ສິດຜູ້ໃຊ້"),
      {{UserRole::Staff, t("Staff", "ພະນັກງານ")}, {UserRole::Admin, t("Admin", "ຜູ້ດູແລ")}}, form.role,
      [](UserRole r) { return Message(Message::UserFormRoleSelected{r}); });
  View status = choice_group<UserStatus>(
      app, t("Status", "ສະຖານະ"),
      {{UserStatus::Active, t("Active", "ເປີດໃຊ້ງານ")},
       {UserStatus::Inactive, t("Inactive", "ປິດໃຊ້ງານ")}},
      form.status, [](UserStatus s) { return Message(Message::UserFormStatusSelected{s}); });
  View cancel = ui::button<Message>(ui::text<Message>(t("Cancel", "ຍົກເລີກ")).font(font))
                    .padding(10, 18)
                    .on_press(unless_busy(app.busy, Message::UserFormCancelled{}));
  View save = task_button(editing ? t("Save changes", "ບັນທຶກການແກ້ໄຂ") : t("Create user", "ສ້າງຜູ້ໃຊ້"),
                          t("Creating…", "ກຳລັງສ້າງ…"), app.busy, Message::UserFormSubmitted{}, font)
                  .padding(10, 18);
  return ui::column<Message>(
             {std::move(title_row), std::move(subtitle),
              user_form_field(lao, t("Name", "ຊື່"), t("Staff name", "ຊື່ພະນັກງານ"), form.name,
                              sends<Message::UserFormNameChanged>(), false, std::nullopt),
              user_form_field(lao, t("Username", "ຊື່ຜູ້ໃຊ້"), "username", form.username,
                              sends<Message::UserFormUsernameChanged>(), false, std::nullopt),
              user_form_field(
                  lao, t("Password", "ລະຫັດຜ່ານ"),
                  editing ? t("Leave blank to keep current password", "ປ່ອຍຫວ່າງໄວ້ເພື່ອໃຊ້ລະຫັດຜ່ານເດີມ")
                          : t("At least 8 characters", "ຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ"),
                  form.password, sends<Message::UserFormPasswordChanged>(), true,
                  Message(Message::UserFormSubmitted{})),
              std::move(role), std::move(status), error_line(form.error),
              ui::row<Message>({std::move(cancel), std::move(save)})
                  .spacing(10)
                  .align_y(ui::Align::Center)})
      .width(500)
      .spacing(14);
}

}  // namespace

View user_form_field(bool lao, std::string label, std::string placeholder, std::string value,
                     std::function<Message(std::string)> on_input, bool secure,
                     std::optional<Message> on_submit) {
  return labelled_input(lao, {.label_size = 12, .input_padding = 10}, std::move(label),
                        std::move(placeholder), std::move(value), std::move(on_input), secure,
                        std::move(on_submit));
}

View users_view(const App& app) {
  View page = users_page(app);
  if (!app.user_form_open) return uncovered(std::move(page));
  return modal(std::move(page), user_form(app), Message::UserFormCancelled{});
}
