#include "screens/start_card.h"

#include <string>
#include <utility>

#include "screens/common/ui_text.h"

namespace {

inline constexpr const char* kProductName = "Quorvanta";

bool is_lao(const App& app) {
  return app.language == Language::Lao;
}

// A text of the card in the card's font.
View card_text(const App& app, std::string_view english, std::string_view lao) {
  return ui::text<Message>(std::string(pick(app.language, english, lao)))
      .font(font_for(app.language));
}

View submit_button(const App& app, std::string_view label, std::string_view busy_label,
                   Message on_press) {
  View button = task_button(std::string(label), std::string(busy_label), app.busy,
                            std::move(on_press), font_for(app.language));
  return std::move(button).width(ui::Fill).padding(12, 20);
}

struct SetupField {
  std::string_view label_en, label_lo;
  std::string_view placeholder_en, placeholder_lo;
  std::string App::*value;
  std::function<Message(std::string)> sends;
  bool secure;
};

template <class Kind>
std::function<Message(std::string)> sends() {
  return [](std::string text) { return Message(Kind{std::move(text)}); };
}

}  // namespace

View language_row(Language current) {
  auto option = [current](Language l, ui::Font font) {
    return choice_button(std::string(language_label(l)), current == l, Message::LanguageSelected{l},
                         std::move(font))
        .padding(5, 10);
  };
  return ui::row<Message>({ui::text<Message>("Language / ພາສາ").font(font_for(current)),
                           option(Language::English, ui::Font::default_font()),
                           option(Language::Lao, lao_font())})
      .spacing(8)
      .align_y(ui::Align::Center);
}

View loading_form(const App& app) {
  return ui::column<Message>({ui::text<Message>(kProductName).size(34).font(font_for(app.language)),
                              card_text(app, "Preparing local database…", "ກຳລັງກະກຽມຖານຂໍ້ມູນໃນເຄື່ອງ…"),
                              translate_form_error(app)})
      .spacing(12);
}

View sign_in_form(const App& app) {
  const bool lao = is_lao(app);
  const std::string title = app.restaurant_name.empty() ? kProductName : app.restaurant_name;
  const std::string username(pick(app.language, "Username", "ຊື່ຜູ້ໃຊ້"));
  const std::string password(pick(app.language, "Password", "ລະຫັດຜ່ານ"));
  return ui::column<Message>(
             {ui::text<Message>(title).size(30).font(font_for(lao)),
              card_text(app, "Sign in to open the register", "ເຂົ້າລະບົບເພື່ອເປີດໜ້າຂາຍ"),
              auth_field(lao, username, username, app.username_input,
                         sends<Message::AuthUsernameChanged>(), false, std::nullopt),
              auth_field(lao, password, password, app.password_input,
                         sends<Message::AuthPasswordChanged>(), true,
                         Message(Message::SignInSubmitted{})),
              translate_form_error(app),
              submit_button(app, pick(app.language, "Sign in", "ເຂົ້າລະບົບ"),
                            pick(app.language, "Signing in…", "ກຳລັງເຂົ້າລະບົບ…"),
                            Message::SignInSubmitted{})})
      .spacing(14);
}

View setup_form(const App& app) {
  const bool lao = is_lao(app);
  const SetupField fields[] = {
      {"Restaurant name", "ຊື່ຮ້ານອາຫານ", "My Restaurant", "ຮ້ານອາຫານຂອງຂ້ອຍ", &App::restaurant_name,
       sends<Message::SetupRestaurantNameChanged>(), false},
      {"Restaurant phone (optional)", "ເບີໂທຮ້ານອາຫານ (ບໍ່ບັງຄັບ)", "+856 20 5555 5555",
       "+856 20 5555 5555", &App::restaurant_phone, sends<Message::SetupRestaurantPhoneChanged>(),
       false},
      {"Your name", "ຊື່ຂອງທ່ານ", "Owner name", "ຊື່ເຈົ້າຂອງຮ້ານ", &App::admin_name_input,
       sends<Message::SetupAdminNameChanged>(), false},
      {"Username", "ຊື່ຜູ້ໃຊ້", "owner", "ເຈົ້າຂອງຮ້ານ", &App::username_input,
       sends<Message::AuthUsernameChanged>(), false},
      {"Password", "ລະຫັດຜ່ານ", "At least 8 characters", "ຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ", &App::password_input,
       sends<Message::AuthPasswordChanged>(), true},
      {"Confirm password", "ຢືນຢັນລະຫັດຜ່ານ", "Repeat password", "ປ້ອນລະຫັດຜ່ານອີກຄັ້ງ",
       &App::confirm_password_input, sends<Message::SetupConfirmPasswordChanged>(), true},
  };
  std::vector<View> items = {
      card_text(app, "Set up your restaurant", "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ").size(30),
      card_text(app, "Create the first administrator account. Everything stays on this device.",
                "ສ້າງບັນຊີຜູ້ດູແລຄົນທຳອິດ. ຂໍ້ມູນທັງໝົດຈະຢູ່ໃນອຸປະກອນນີ້.")};
  for (const SetupField& f : fields)
    items.push_back(auth_field(lao, std::string(pick(app.language, f.label_en, f.label_lo)),
                               std::string(pick(app.language, f.placeholder_en, f.placeholder_lo)),
                               app.*f.value, f.sends, f.secure, std::nullopt));
  items.push_back(translate_form_error(app));
  items.push_back(submit_button(app, pick(app.language, "Create restaurant", "ສ້າງຮ້ານອາຫານ"),
                                pick(app.language, "Creating…", "ກຳລັງສ້າງ…"),
                                Message::SetupSubmitted{}));
  return ui::column<Message>(std::move(items)).spacing(14);
}

View start_card(const App& app) {
  View form = app.auth_mode == AuthMode::Setup    ? setup_form(app)
              : app.auth_mode == AuthMode::SignIn ? sign_in_form(app)
                                                  : loading_form(app);
  View card = ui::container<Message>(
                  ui::column<Message>({std::move(form), language_row(app.language)}).spacing(18))
                  .width(520)
                  .padding(32);
  // The setup form is taller than a short window: it scrolls rather than stretch the window.
  return ui::scrollable<Message>(ui::container<Message>(std::move(card))
                                     .width(ui::Fill)
                                     .height(ui::Fill)
                                     .center_x()
                                     .center_y());
}
