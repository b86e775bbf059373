/*
 * Checks the shared view pieces that screens are built from. These are the UiText rows that
 * enumerations map to in English and Lao, the translated form-error line, error_line, auth_field,
 * segment and choice buttons, titled cards, the modal layering, and the page, dialog and label
 * shapes with the unless_busy gate. Each test calls a widget function directly and inspects the
 * returned element's node fields, children and messages instead of rendering a whole screen.
 */
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "screens/common/ui_text.h"
#include "screens/common/widgets.h"
#include "view_test_support.h"

TEST(UiTextView, EnumerationsPickTheirRowInBothLanguages) {
  struct Case {
    UiText row;
    std::string_view english, lao;
  };
  // ui_text_of maps each enum value to its UiText row, and ui_text then picks that row's text for
  // the given language.
  const Case cases[] = {
      {ui_text_of(ServiceType::DineIn), "Dine in", "ຮັບປະທານທີ່ຮ້ານ"},
      {ui_text_of(ServiceType::Delivery), "Delivery", "ຈັດສົ່ງ"},
      {ui_text_of(OrderStatus::SentToKitchen), "In kitchen", "ຢູ່ໃນຄົວ"},
      {ui_text_of(OrderStatus::Cancelled), "Cancelled", "ຍົກເລີກແລ້ວ"},
      {ui_text_of(TableStatus::Vacant), "Vacant", "ວ່າງ"},
      {ui_text_of(TableStatus::Billing), "Billing", "ກຳລັງຄິດໄລ່ເງິນ"},
      {ui_text_of(TableStatus::Reserved), "Reserved", "ຈອງແລ້ວ"},
      {ui_text_of(PaymentMethod::BankTransfer), "Bank transfer", "ໂອນຜ່ານທະນາຄານ"},
      {ui_text_of(PaymentMethod::Other), "Other", "ອື່ນໆ"},
      {UiText::PayAndCloseOrder, "Pay & close order", "ຊຳລະ ແລະ ປິດອໍເດີ"},
      {UiText::Included, "included", "ລວມແລ້ວ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui_text(Language::English, c.row), c.english);
    EXPECT_EQ(ui_text(Language::Lao, c.row), c.lao);
  }
}

TEST(UiTextView, EnglishRowsMatchTheSharedLabels) {
  // The English row must equal the shared label function for every service type, every payment
  // method and each of the six order statuses listed.
  for (ServiceType s : kServiceTypes)
    EXPECT_EQ(ui_text(Language::English, ui_text_of(s)), service_type_label(s));
  for (PaymentMethod m : kPaymentMethods)
    EXPECT_EQ(ui_text(Language::English, ui_text_of(m)), payment_method_label(m));
  for (OrderStatus s : {OrderStatus::Open, OrderStatus::SentToKitchen, OrderStatus::Ready,
                        OrderStatus::Billing, OrderStatus::Paid, OrderStatus::Cancelled})
    EXPECT_EQ(ui_text(Language::English, ui_text_of(s)), order_status_label(s));
}

// The twin is found by the kind alone: a text of the store's without a kind, even one worded
// as a kind's English, stays as it is.
TEST(FormErrorView, TranslatesByKindWhileLao) {
  struct Case {
    Language language;
    std::optional<FormFailure> error;
    std::string shown;
  };
  const std::string db_error = "error returned from database: (code: 14) unable to open";
  // With no error set, the result is still a text line, empty, in either language.
  const Case cases[] = {
      {Language::Lao, FormError::IncorrectCredentials, "ຊື່ຜູ້ໃຊ້ ຫຼື ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ"},
      {Language::English, FormError::IncorrectCredentials, "Incorrect username or password"},
      {Language::Lao, FormFailure(db_error), db_error},
      {Language::Lao, FormFailure("Incorrect username or password"),
       "Incorrect username or password"},
      {Language::Lao, std::nullopt, ""},
      {Language::English, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    App app = test_app();
    app.language = c.language;
    app.auth_error = c.error;
    View line = translate_form_error(app);
    EXPECT_EQ(line.content(), c.shown);
    // The font follows the language even when the shown text is the store's untranslated message.
    EXPECT_EQ(line.node().font, font_for(c.language)) << c.shown;
    EXPECT_EQ(line.node().color, kErrorColor);
    EXPECT_EQ(line.node().text_size, 13.f);
  }
}

TEST(ErrorLineView, KeepsItsPlaceWhenEmpty) {
  // An empty error_line is still a Text node, so a layout keeps its place whether or not an error
  // is set.
  View none = error_line(std::nullopt);
  EXPECT_EQ(none.kind(), ui::Kind::Text);
  EXPECT_EQ(none.content(), "");
  View some = error_line(std::string("Table error: busy"));
  EXPECT_EQ(some.content(), "Table error: busy");
  EXPECT_EQ(some.node().color, kErrorColor);
  EXPECT_TRUE(some.node().font.is_default());
}

TEST(AuthFieldView, LabelOverInputInTheChosenFont) {
  // Per the checks below, the first flag picks the Lao font for the label and input, the later
  // true makes the input secure, and the final argument is the message sent on Enter, here none.
  View field = auth_field(
      true, "ຊື່ຜູ້ໃຊ້", "ຊື່ຜູ້ໃຊ້", "ann",
      [](std::string t) { return Message(Message::AuthUsernameChanged{std::move(t)}); }, true,
      std::nullopt);
  EXPECT_EQ(field.node().spacing, 5.f);
  // The field is a spaced group with the label as its first child and the input as its second.
  View label = field.children().at(0);
  View input = field.children().at(1);
  EXPECT_EQ(label.node().text_size, 13.f);
  EXPECT_EQ(label.node().font.family, LAO_FONT);
  EXPECT_EQ(input.node().font.family, LAO_FONT);
  EXPECT_EQ(input.node().padding, ui::Padding(7, 11));
  EXPECT_TRUE(input.node().secure);
  EXPECT_EQ(input.content(), "ann");
  EXPECT_EQ(input.input_message("anna"), Message(Message::AuthUsernameChanged{"anna"}));
  EXPECT_FALSE(input.submit_message());

  View english = auth_field(
      false, "Password", "Password", "",
      [](std::string t) { return Message(Message::AuthPasswordChanged{t}); }, false,
      Message(Message::SignInSubmitted{}));
  EXPECT_TRUE(english.children().at(1).node().font.is_default());
  EXPECT_FALSE(english.children().at(1).node().secure);
  EXPECT_EQ(english.children().at(1).submit_message(), Message(Message::SignInSubmitted{}));
}

TEST(SegmentButtonView, MarksTheCurrentChipByExactText) {
  // The first argument is the current value; only exact equality with the chip's value adds the "●
  // " mark, so "drinks" leaves the chip unmarked, while the chip still sends its own "Drinks".
  View on = segment_button("Drinks", "Drinks", "Drinks", ui::Font::default_font());
  EXPECT_EQ(ui::texts(on), std::vector<std::string>{"● Drinks"});
  EXPECT_EQ(on.node().padding, ui::Padding(8, 12));
  EXPECT_EQ(on.press_message(), Message(Message::CategoryFilterSelected{"Drinks"}));

  View other_case = segment_button("drinks", "Drinks", "Drinks", lao_font());
  EXPECT_EQ(ui::texts(other_case), std::vector<std::string>{"Drinks"});
  EXPECT_EQ(other_case.children().at(0).node().font.family, LAO_FONT);
  EXPECT_EQ(other_case.press_message(), Message(Message::CategoryFilterSelected{"Drinks"}));
}

TEST(ChoiceButtonView, SelectedOptionCarriesTheCheckAndStaysPressable) {
  // The selected option gets a "✓ " prefix and keeps its press message, so pressing it again sends
  // the same choice.
  View on = choice_button("Inclusive", true, Message::TaxInclusiveSelected{true});
  EXPECT_EQ(ui::texts(on), std::vector<std::string>{"✓ Inclusive"});
  EXPECT_EQ(on.press_message(), Message(Message::TaxInclusiveSelected{true}));
  View off = choice_button("Exclusive", false, Message::TaxInclusiveSelected{false});
  EXPECT_EQ(ui::texts(off), std::vector<std::string>{"Exclusive"});
}

TEST(TitledCardView, TitleOverContent) {
  // The card is a plain container with 14 padding, holding a column that has the 19-point title
  // first and the content after it.
  View card = titled_card("Open shift", ui::text<Message>("body"));
  EXPECT_EQ(card.kind(), ui::Kind::Container);
  EXPECT_EQ(card.node().padding, ui::Padding(14));
  EXPECT_EQ(card.node().style, ui::ContainerStyle::Plain);
  View column = card.children().at(0);
  EXPECT_EQ(column.node().spacing, 10.f);
  EXPECT_EQ(column.children().at(0).content(), "Open shift");
  EXPECT_EQ(column.children().at(0).node().text_size, 19.f);
}

TEST(ModalView, BackdropSendsCancelOverTheScreen) {
  View screen = ui::button<Message>("Pay").on_press(Message::PayPressed{});
  View dialog = ui::text<Message>("Void order");
  // The modal is a stack of three layers: the screen, a backdrop MouseArea that sends the cancel
  // message, and an Opaque layer holding a rounded box with 24 padding around the dialog.
  View m = modal(screen, dialog, Message::VoidDialogCancelled{});
  ASSERT_EQ(m.kind(), ui::Kind::Stack);
  auto layers = m.children();
  ASSERT_EQ(layers.size(), 3u);
  // The test expects share() of the first layer and of the box's content to equal that of the
  // screen and dialog that were passed in.
  EXPECT_EQ(layers[0].share(), screen.share());
  EXPECT_EQ(layers[1].kind(), ui::Kind::MouseArea);
  EXPECT_EQ(layers[1].press_message(), Message(Message::VoidDialogCancelled{}));
  EXPECT_EQ(layers[1].children().at(0).node().style, ui::ContainerStyle::Backdrop);
  EXPECT_EQ(layers[2].kind(), ui::Kind::Opaque);
  auto box = ui::find(layers[2],
                      [](const ui::Node& n) { return n.style == ui::ContainerStyle::RoundedBox; });
  ASSERT_TRUE(box);
  EXPECT_EQ(box->node().padding, ui::Padding(24));
  EXPECT_EQ(box->children().at(0).share(), dialog.share());
}

TEST(SharedShapesView, PagesDialogsLabelsAndBusyPresses) {
  // A page puts a 28-point title above its children, with 20 padding, 14 spacing and full width.
  View p = page("Report", {ui::text<Message>("Today")});
  EXPECT_EQ(ui::texts(p), (std::vector<std::string>{"Report", "Today"}));
  EXPECT_EQ(p.children().at(0).node().text_size, 28.f);
  EXPECT_EQ(p.node().padding, ui::Padding(20));
  EXPECT_EQ(p.node().spacing, 14.f);
  EXPECT_EQ(p.node().width, ui::Fill);
  EXPECT_EQ(dialog_title("Void order").node().text_size, 24.f);
  EXPECT_EQ(input_label("Reason").node().text_size, 12.f);

  // unless_busy yields no message while busy and the given message otherwise.
  EXPECT_FALSE(unless_busy(true, Message::SignInSubmitted{}));
  EXPECT_EQ(unless_busy(false, Message::SignInSubmitted{}), Message(Message::SignInSubmitted{}));
}

TEST(SharedShapesView, ErrorLinesKeepTheDefaultFontInsideALaoView) {
  // The error line sits in a column whose font is set to Lao afterwards; its sibling takes the Lao
  // font while the error line stays in the default font.
  View screen =
      ui::column<Message>({ui::text<Message>("ເມນູ"), error_line(std::string("Menu error"))})
          .font(lao_font());
  EXPECT_EQ(text_node(screen, "ເມນູ").node().font, lao_font());
  EXPECT_TRUE(text_node(screen, "Menu error").node().font.is_default());
}
