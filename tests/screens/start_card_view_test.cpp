/*
 * Tests for the cards shown before anyone is signed in: the first-run setup card, the sign-in card
 * and the loading card, plus their shared language row and layout. The parameterized suites run
 * each setup and sign-in check once in English and once in Lao. Words picks the expected text for
 * the language in use. expect_card_font checks that every text and input uses font_for(language),
 * except the language buttons, which keep fixed fonts.
 */
#include <gtest/gtest.h>

#include "e2e/signed_in.h"
#include "screens/common/widgets.h"
#include "screens/view.h"
#include "view_test_support.h"

namespace {

struct Words {
  std::string_view english, lao;
  // Returns the Lao text only for Language::Lao and the English text for any other language.
  std::string_view in(Language l) const { return l == Language::Lao ? lao : english; }
};

App card_app(AuthMode mode, Language language) {
  App app = test_app();
  app.auth_mode = mode;
  app.language = language;
  return app;
}

// Every text and input of the card, but for the language buttons, is in the card's font.
void expect_card_font(const View& card, Language language) {
  const ui::Font want = font_for(language);
  for (const View& n : ui::find_all(card, [](const ui::Node& n) {
         return n.kind == ui::Kind::Text || n.kind == ui::Kind::TextInput;
       })) {
    if (n.content() == "English" || n.content() == "✓ English") {
      EXPECT_TRUE(n.node().font.is_default());
    } else if (n.content() == "ລາວ" || n.content() == "✓ ລາວ") {
      EXPECT_EQ(n.node().font.family, LAO_FONT);
    } else {
      EXPECT_EQ(n.node().font, want) << n.content() << n.node().placeholder;
    }
  }
}

}  // namespace

class SetupCardView : public ::testing::TestWithParam<Language> {};

TEST_P(SetupCardView, TitleFieldsAndButtonInTheLanguage) {
  const Language l = GetParam();
  App app = card_app(AuthMode::Setup, l);
  // fill_setup_card fills the setup inputs with the values checked below.
  fill_setup_card(app);
  View card = view(app, app.main_window);

  text_node(card, Words{"Set up your restaurant", "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ"}.in(l));
  EXPECT_EQ(
      text_node(card, Words{"Set up your restaurant", "ຕັ້ງຄ່າຮ້ານອາຫານຂອງທ່ານ"}.in(l)).node().text_size,
      30.f);
  text_node(card, Words{"Create the first administrator account. Everything stays on this device.",
                        "ສ້າງບັນຊີຜູ້ດູແລຄົນທຳອິດ. ຂໍ້ມູນທັງໝົດຈະຢູ່ໃນອຸປະກອນນີ້."}
                      .in(l));

  struct Field {
    Words label, placeholder;
    std::string value;
    Message sent;
    bool secure;
  };
  // Inputs are found by their placeholder in the card's language; the phone placeholder is the
  // same in both languages.
  const Field fields[] = {
      {{"Restaurant name", "ຊື່ຮ້ານອາຫານ"},
       {"My Restaurant", "ຮ້ານອາຫານຂອງຂ້ອຍ"},
       "Lao Kitchen",
       Message::SetupRestaurantNameChanged{"x"},
       false},
      {{"Restaurant phone (optional)", "ເບີໂທຮ້ານອາຫານ (ບໍ່ບັງຄັບ)"},
       {"+856 20 5555 5555", "+856 20 5555 5555"},
       "020 5555",
       Message::SetupRestaurantPhoneChanged{"x"},
       false},
      {{"Your name", "ຊື່ຂອງທ່ານ"},
       {"Owner name", "ຊື່ເຈົ້າຂອງຮ້ານ"},
       "Ann",
       Message::SetupAdminNameChanged{"x"},
       false},
      {{"Username", "ຊື່ຜູ້ໃຊ້"},
       {"owner", "ເຈົ້າຂອງຮ້ານ"},
       "ann",
       Message::AuthUsernameChanged{"x"},
       false},
      {{"Password", "ລະຫັດຜ່ານ"},
       {"At least 8 characters", "ຢ່າງໜ້ອຍ 8 ຕົວອັກສອນ"},
       "secret123",
       Message::AuthPasswordChanged{"x"},
       true},
      {{"Confirm password", "ຢືນຢັນລະຫັດຜ່ານ"},
       {"Repeat password", "ປ້ອນລະຫັດຜ່ານອີກຄັ້ງ"},
       "secret12",
       Message::SetupConfirmPasswordChanged{"x"},
       true},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(std::string(f.label.english));
    EXPECT_EQ(text_node(card, f.label.in(l)).node().text_size, 13.f);
    View input = input_node(card, f.placeholder.in(l));
    // Values are shown exactly as stored; the two password fields hold different text and the card
    // still draws both.
    EXPECT_EQ(input.content(), f.value);
    // Only the two password fields hide their text.
    EXPECT_EQ(input.node().secure, f.secure);
    EXPECT_EQ(input.input_message("x"), f.sent);
    EXPECT_FALSE(input.submit_message()) << "Enter does nothing on the setup card";
  }
  View submit = button_node(card, Words{"Create restaurant", "ສ້າງຮ້ານອາຫານ"}.in(l));
  EXPECT_EQ(submit.press_message(), Message(Message::SetupSubmitted{}));
  // The submit button fills the card's width.
  EXPECT_EQ(submit.node().width, ui::Fill);
  EXPECT_EQ(submit.node().padding, ui::Padding(12, 20));
  expect_card_font(card, l);
}

TEST_P(SetupCardView, WhileBusyTheButtonReadsCreatingAndSendsNothing) {
  const Language l = GetParam();
  App app = card_app(AuthMode::Setup, l);
  app.busy = true;
  View card = view(app, app.main_window);
  View submit = button_node(card, Words{"Creating…", "ກຳລັງສ້າງ…"}.in(l));
  EXPECT_FALSE(submit.press_message());
  // While busy, the idle label is not drawn at all.
  EXPECT_FALSE(ui::find_button(card, Words{"Create restaurant", "ສ້າງຮ້ານອາຫານ"}.in(l)));
}

class SignInCardView : public ::testing::TestWithParam<Language> {};

TEST_P(SignInCardView, FieldsAndButtonInTheLanguage) {
  const Language l = GetParam();
  App app = card_app(AuthMode::SignIn, l);
  app.username_input = "ann";
  View card = view(app, app.main_window);
  EXPECT_EQ(text_node(card, "Quorvanta").node().text_size, 30.f);
  text_node(card, Words{"Sign in to open the register", "ເຂົ້າລະບົບເພື່ອເປີດໜ້າຂາຍ"}.in(l));

  View username = input_node(card, Words{"Username", "ຊື່ຜູ້ໃຊ້"}.in(l));
  EXPECT_EQ(username.content(), "ann");
  // Enter in the username field does nothing; only the password field submits.
  EXPECT_FALSE(username.submit_message());
  EXPECT_EQ(username.input_message("bo"), Message(Message::AuthUsernameChanged{"bo"}));
  View password = input_node(card, Words{"Password", "ລະຫັດຜ່ານ"}.in(l));
  EXPECT_TRUE(password.node().secure);
  EXPECT_EQ(password.submit_message(), Message(Message::SignInSubmitted{}));
  EXPECT_EQ(password.input_message("pw"), Message(Message::AuthPasswordChanged{"pw"}));

  EXPECT_EQ(button_node(card, Words{"Sign in", "ເຂົ້າລະບົບ"}.in(l)).press_message(),
            Message(Message::SignInSubmitted{}));
  expect_card_font(card, l);
}

TEST_P(SignInCardView, WhileBusyTheButtonReadsSigningInButEnterStillSubmits) {
  const Language l = GetParam();
  App app = card_app(AuthMode::SignIn, l);
  app.busy = true;
  View card = view(app, app.main_window);
  // While busy, the button reads its busy label and has no action.
  EXPECT_FALSE(button_node(card, Words{"Signing in…", "ກຳລັງເຂົ້າລະບົບ…"}.in(l)).press_message());
  // Enter in the password field still sends the sign-in message while busy.
  EXPECT_EQ(input_node(card, Words{"Password", "ລະຫັດຜ່ານ"}.in(l)).submit_message(),
            Message(Message::SignInSubmitted{}));
}

// Each suite runs every test once per listed language.
INSTANTIATE_TEST_SUITE_P(BothLanguages, SetupCardView,
                         ::testing::Values(Language::English, Language::Lao));
INSTANTIATE_TEST_SUITE_P(BothLanguages, SignInCardView,
                         ::testing::Values(Language::English, Language::Lao));

TEST(SignInCardView, TitleIsTheRestaurantName) {
  App app = card_app(AuthMode::SignIn, Language::English);
  app.restaurant_name = "Mekong Grill";
  View card = view(app, app.main_window);
  // A set restaurant name replaces the brand as the sign-in title.
  EXPECT_EQ(text_node(card, "Mekong Grill").node().text_size, 30.f);
  EXPECT_FALSE(ui::find_by_text(card, "Quorvanta"));
}

TEST(SignInCardView, ErrorLineTranslatedWhileLao) {
  App app = card_app(AuthMode::SignIn, Language::Lao);
  app.auth_error = FormFailure(FormError::IncorrectCredentials);
  View card = view(app, app.main_window);
  // A known error kind is translated and drawn in the Lao font and the error colour.
  View line = text_node(card, "ຊື່ຜູ້ໃຊ້ ຫຼື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ");
  EXPECT_EQ(line.node().font.family, LAO_FONT);
  EXPECT_EQ(line.node().color, kErrorColor);

  // A free-text failure is shown as written, untranslated.
  app.auth_error = FormFailure("error returned from database: (code: 5) database is locked");
  text_node(view(app, app.main_window),
            "error returned from database: (code: 5) database is locked");
}

TEST(LoadingCardView, ShowsTheLoadErrorInItsLine) {
  App app = card_app(AuthMode::Loading, Language::English);
  app.busy = true;
  View card = view(app, app.main_window);
  // The loading card's brand title is 34 points, larger than the 30 used on the other cards.
  EXPECT_EQ(text_node(card, "Quorvanta").node().text_size, 34.f);
  text_node(card, "Preparing local database…");
  EXPECT_TRUE(ui::find_by_text(card, ""));  // the empty error line keeps its place

  app.auth_error = FormFailure("Database error: unable to open database file");
  app.language = Language::Lao;
  card = view(app, app.main_window);
  // Switching to Lao translates the progress text but leaves the load error as written, in the
  // error colour.
  text_node(card, "ກຳລັງກະກຽມຖານຂໍ້ມູນໃນເຄື່ອງ…");
  EXPECT_EQ(text_node(card, "Database error: unable to open database file").node().color,
            kErrorColor);
}

TEST(LanguageRowView, CheckMarkFollowsTheLanguage) {
  struct Case {
    Language language;
    std::string english, lao;
  };
  const Case cases[] = {{Language::English, "✓ English", "ລາວ"},
                        {Language::Lao, "English", "✓ ລາວ"}};
  // The language row appears on all three cards and acts even while busy.
  for (AuthMode mode : {AuthMode::Loading, AuthMode::Setup, AuthMode::SignIn}) {
    for (const Case& c : cases) {
      App app = card_app(mode, c.language);
      app.busy = true;
      View card = view(app, app.main_window);
      text_node(card, "Language / ພາສາ");
      View english = button_node(card, c.english);
      View lao = button_node(card, c.lao);
      EXPECT_EQ(english.press_message(), Message(Message::LanguageSelected{Language::English}));
      EXPECT_EQ(lao.press_message(), Message(Message::LanguageSelected{Language::Lao}));
      EXPECT_EQ(english.node().padding, ui::Padding(5, 10));
      // A button's first child is its label text.
      EXPECT_TRUE(english.children().at(0).node().font.is_default());
      EXPECT_EQ(lao.children().at(0).node().font.family, LAO_FONT);
    }
  }
}

TEST(StartCardView, CardIsCentredAndSized) {
  App app = card_app(AuthMode::SignIn, Language::English);
  View scroll = view(app, app.main_window);
  // The card sits inside a scrollable, so it can still be reached when the window is shorter than
  // the card.
  ASSERT_EQ(scroll.kind(), ui::Kind::Scrollable);
  View root = scroll.children().at(0);
  EXPECT_EQ(root.node().width, ui::Fill);
  EXPECT_EQ(root.node().height, ui::Fill);
  EXPECT_EQ(root.node().align_x, ui::Align::Center);
  EXPECT_EQ(root.node().align_y, ui::Align::Center);
  // The 520-wide card sits in a container that fills the window and centres it both ways.
  View card = root.children().at(0);
  EXPECT_EQ(card.node().width, ui::Length(520));
  // Less room above and below than at the sides: the first-run card fits the window in Lao.
  EXPECT_EQ(card.node().padding, ui::Padding(16, 32));
  // Spacing of the column that stacks the card's contents.
  EXPECT_EQ(card.children().at(0).node().spacing, 18.f);
  auto submit = ui::find_button(card, "Sign in");
  ASSERT_TRUE(submit);
  // The sign-in button's label is centred within the button.
  EXPECT_EQ(submit->children().at(0).node().align_x, ui::Align::Center);
}
