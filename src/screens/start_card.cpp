#include "screens/start_card.h"

#include <string>
#include <utility>

#include "app/focus_targets.h"
#include "app/message.h"
#include "screens/common/screen_texts.h"
#include "screens/common/ui_text.h"

using namespace theme;

namespace {

inline constexpr const char* kProductName = "Quorvanta";

// A text of the card: the card's font comes from the card.
View card_text(const App& app, Bilingual words) {
  return ui::text<Message>(std::string(ui_text(app.language, words)));
}

View submit_button(const App& app, std::string_view label, std::string_view busy_label,
                   std::optional<Message> on_press) {
  return task_button(std::string(label), std::string(busy_label), app.busy, std::move(on_press))
      .width(ui::Fill)
      .padding(padding::submit);
}

struct SetupField {
  Bilingual label;
  Bilingual placeholder;
  std::string App::*value;
  TextMessage sends;
  bool secure;
};

template <class Kind>
TextMessage sends() {
  return [](std::string text) { return Kind{std::move(text)}; };
}

}  // namespace

// The label takes the enclosing card's font; each option names its own.
View language_row(Language current) {
  auto option = [current](Language l, ui::Font font) {
    return choice_button(std::string(language_label(l)), current == l, Message::LanguageSelected{l},
                         std::move(font))
        .padding(padding::choice);
  };
  return ui::row<Message>({ui::text<Message>(start_text::kLanguageInBoth),
                           option(Language::English, ui::Font::default_font()),
                           option(Language::Lao, lao_font())})
      .spacing(spacing::bar)
      .align_y(ui::Align::Center);
}

View loading_form(const App& app) {
  return ui::column<Message>({ui::text<Message>(kProductName).size(text_size::brand),
                              card_text(app, start_text::kPreparingLocalDatabase),
                              translate_form_error(app)})
      .spacing(12);
}

View sign_in_form(const App& app) {
  const bool lao = app.language == Language::Lao;
  const std::string title = app.restaurant_name.empty() ? kProductName : app.restaurant_name;
  const std::string username(ui_text(app.language, start_text::kUsername));
  const std::string password(ui_text(app.language, start_text::kPassword));
  return ui::column<Message>(
             {ui::text<Message>(title).size(text_size::headline),
              card_text(app, start_text::kSignInToOpenThe),
              auth_field(lao, username, username, app.username_input,
                         sends<Message::AuthUsernameChanged>(), false, std::nullopt,
                         kSignInUsernameInput),
              auth_field(lao, password, password, app.password_input,
                         sends<Message::AuthPasswordChanged>(), true, Message::SignInSubmitted{}),
              translate_form_error(app),
              submit_button(app, ui_text(app.language, start_text::kSignIn),
                            ui_text(app.language, start_text::kSigningIn),
                            Message::SignInSubmitted{})})
      .spacing(spacing::form);
}

View setup_form(const App& app) {
  const bool lao = app.language == Language::Lao;
  const SetupField fields[] = {
      {start_text::kRestaurantName, start_text::kRestaurantNamePlaceholder, &App::restaurant_name,
       sends<Message::SetupRestaurantNameChanged>(), false},
      {start_text::kRestaurantPhoneOptional, start_text::kPhonePlaceholder, &App::restaurant_phone,
       sends<Message::SetupRestaurantPhoneChanged>(), false},
      {start_text::kYourName, start_text::kOwnerNamePlaceholder, &App::admin_name_input,
       sends<Message::SetupAdminNameChanged>(), false},
      {start_text::kUsername, start_text::kUsernamePlaceholder, &App::username_input,
       sends<Message::AuthUsernameChanged>(), false},
      {start_text::kPassword, start_text::kPasswordPlaceholder, &App::password_input,
       sends<Message::AuthPasswordChanged>(), true},
      {start_text::kConfirmPassword, start_text::kRepeatPasswordPlaceholder,
       &App::confirm_password_input, sends<Message::SetupConfirmPasswordChanged>(), true},
  };
  auto field = [&](const SetupField& f) {
    return auth_field(lao, std::string(ui_text(app.language, f.label)),
                      std::string(ui_text(app.language, f.placeholder)), app.*f.value, f.sends,
                      f.secure, std::nullopt);
  };
  return ui::column<Message>(
             {card_text(app, start_text::kSetUpYourRestaurant).size(text_size::headline),
              card_text(app, start_text::kCreateTheFirstAdministratorAccount),
              ui::column_of(fields, field).spacing(spacing::setup_fields),
              translate_form_error(app),
              submit_button(app, ui_text(app.language, start_text::kCreateRestaurant),
                            ui_text(app.language, start_text::kCreating),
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
