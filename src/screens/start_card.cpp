#include "screens/start_card.h"

#include <string>
#include <utility>

#include "app/message.h"
#include "screens/common/ui_text.h"

using namespace theme;

namespace {

inline constexpr const char* kProductName = "Quorvanta";

// A text of the card: the card's font comes from the card.
View card_text(const App& app, std::string_view english, std::string_view lao) {
  return ui::text<Message>(std::string(pick(app.language, english, lao)));
}

View submit_button(const App& app, std::string_view label, std::string_view busy_label,
                   Message on_press) {
  return task_button(std::string(label), std::string(busy_label), app.busy, std::move(on_press))
      .width(ui::Fill)
      .padding(padding::submit);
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

// The label takes the enclosing card's font; each option names its own.
View language_row(Language current) {
  auto option = [current](Language l, ui::Font font) {
    return choice_button(std::string(language_label(l)), current == l, Message::LanguageSelected{l},
                         std::move(font))
        .padding(padding::choice);
  };
  return ui::row<Message>({ui::text<Message>("Language / ພາສາ"),
                           option(Language::English, ui::Font::default_font()),
                           option(Language::Lao, lao_font())})
      .spacing(spacing::bar)
      .align_y(ui::Align::Center);
}

View loading_form(const App& app) {
  return ui::column<Message>({ui::text<Message>(kProductName).size(text_size::brand),
                              card_text(app, "Preparing local database…", "ກຳລັງກະກຽມຖານຂໍ້ມູນໃນເຄື່ອງ…"),
                              translate_form_error(app)})
      .spacing(12);
}

View sign_in_form(const App& app) {
  const bool lao = app.language == Language::Lao;
  const std::string title = app.restaurant_name.empty() ? kProductName : app.restaurant_name;
  const std::string username(pick(app.language, "Username", "ຊື່ຜູ້ໃຊ້"));
  const std::string password(pick(app.language, "Password", "ລະຫັດຜ່ານ"));
  return ui::column<Message>(
             {ui::text<Message>(title).size(text_size::headline),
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
      .spacing(spacing::form);
}

View setup_form(const App& app) {
  const bool lao = app.language == Language::Lao;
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
  auto field = [&](const SetupField& f) {
    return auth_field(lao, std::string(pick(app.language, f.label_en, f.label_lo)),
                      std::string(pick(app.language, f.placeholder_en, f.placeholder_lo)),
                      app.*f.value, f.sends, f.secure, std::nullopt);
  };
  return ui::column<Message>(
             {card_text(app, "Set up your restaurant", "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ")
                  .size(text_size::headline),
              card_text(app,
                        "Create the first administrator account. Everything stays on this device.",
                        "ສ້າງບັນຊີຜູ້ດູແລຄົນທຳອິດ. ຂໍ້ມູນທັງໝົດຈະຢູ່ໃນອຸປະກອນນີ້."),
              ui::column_of(fields, field).spacing(spacing::setup_fields),
              translate_form_error(app),
              submit_button(app, pick(app.language, "Create restaurant", "ສ້າງຮ້ານອາຫານ"),
                            pick(app.language, "Creating…", "ກຳລັງສ້າງ…"),
                            Message::SetupSubmitted{})})
      .spacing(spacing::setup_form);
}

View start_card(const App& app) {
  View form = app.auth_mode == AuthMode::Setup    ? setup_form(app)
              : app.auth_mode == AuthMode::SignIn ? sign_in_form(app)
                                                  : loading_form(app);
  View card =
      ui::container<Message>(ui::column<Message>({std::move(form), language_row(app.language)})
                                 .spacing(spacing::card_groups))
          .width(width::start_card)
          .padding(padding::start_card)
          .font(font_for(app.language));
  // The setup form is taller than a short window: it scrolls rather than stretch the window.
  return ui::scrollable<Message>(ui::centred(std::move(card)));
}
