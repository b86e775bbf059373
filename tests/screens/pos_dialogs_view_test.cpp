/*
 * Tests the dialogs drawn over the point-of-sale screen: modifiers for a cart line, splitting the
 * bill, and voiding an order. pos_app gives an administrator with a two-line cart and order 7
 * active. The backdrop helper reads the single mouse area's message to tell which dialog is drawn,
 * and split_buttons finds a split row's "−" and "+" after the cart's own. Each test sets the
 * dialog's state in App, renders with pos_view, and checks titles, fonts, totals, enabled states
 * and messages.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/common/widgets.h"
#include "screens/pos.h"
#include "view_test_support.h"

namespace {

// Every line uses item id 1; these tests tell lines apart only by name, price and quantity.
OrderLine line_of(std::string name, int64_t cents, uint32_t quantity) {
  OrderLine l;
  l.item = MenuItem{.id = 1, .name = std::move(name), .category = "Food", .price_cents = cents};
  l.quantity = quantity;
  return l;
}

// Tea 2.50 × 3 and Rice 5.00 × 1, the cart every dialog test starts from.
App pos_app() {
  App app = signed_in_app(UserRole::Admin, Screen::Pos);
  app.cart = {line_of("Tea", 250, 3), line_of("Rice", 500, 1)};
  app.active_order_id = 7;
  return app;
}

// What a press on the dialog's backdrop sends; none when no dialog is drawn.
std::optional<Message> backdrop(const View& root) {
  auto areas = ui::find_all_by_kind(root, ui::Kind::MouseArea);
  if (areas.empty()) return std::nullopt;
  EXPECT_EQ(areas.size(), 1u);
  return areas[0].press_message();
}

// The split dialog's row of line `index`: its "−" and "+" buttons.
std::pair<View, View> split_buttons(const View& root, size_t index) {
  auto minus = ui::find_all(root, [](const ui::Node& n) {
    return n.kind == ui::Kind::Button && ui::texts_of(n) == std::vector<std::string>{"−"};
  });
  auto plus = ui::find_all(root, [](const ui::Node& n) {
    return n.kind == ui::Kind::Button && ui::texts_of(n) == std::vector<std::string>{"+"};
  });
  // The cart column has its own "−" and "+" per line; the dialog's come after them.
  const size_t lines = 2;
  EXPECT_EQ(minus.size(), 2 * lines);
  EXPECT_EQ(plus.size(), 2 * lines);
  return {minus.at(lines + index), plus.at(lines + index)};
}

}  // namespace

// Only one dialog is drawn at a time, chosen in order modifiers, split, void; the backdrop's
// cancel message shows which. An empty split shows $0.00 in its title line.
TEST(PosDialogs, AtMostOneIsDrawnModifiersBeforeSplitBeforeVoid) {
  struct Case {
    bool modifiers, split, void_dialog;
    std::optional<Message> cancel;
    std::string title;
  };
  const std::vector<Case> cases = {
      {false, false, false, std::nullopt, ""},
      {true, true, true, Message::ModifiersCancelled{}, "Modifiers · Tea"},
      {true, true, false, Message::ModifiersCancelled{}, "Modifiers · Tea"},
      {false, true, true, Message::SplitDialogCancelled{}, "Split total: $0.00"},
      {false, false, true, Message::VoidDialogCancelled{}, "Void order #7"},
  };
  for (const Case& c : cases) {
    App app = pos_app();
    if (c.modifiers) app.modifiers_line = 0;
    if (c.split) app.split_dialog = SplitDialog{};
    if (c.void_dialog) app.void_dialog_order_id = 7;
    View root = pos_view(app);
    EXPECT_EQ(backdrop(root), c.cancel) << c.title;
    if (!c.title.empty()) text_node(root, c.title);
    if (c.modifiers) {
      EXPECT_FALSE(ui::find_by_text(root, "Split total: $0.00"));
    }
    if (c.split) {
      EXPECT_FALSE(ui::find_by_text(root, "Void order #7"));
    }
  }
}

TEST(ModifiersDialog, NamesTheLineOrItemAndItsButtonsAnswerWhileBusy) {
  struct Case {
    size_t line;
    Language language;
    std::string title;
  };
  const std::vector<Case> cases = {
      {1, Language::English, "Modifiers · Rice"},
      {2, Language::English, "Modifiers · Item"},
      {1, Language::Lao, "ຕົວເລືອກເພີ່ມເຕີມ · Rice"},
      {5, Language::Lao, "ຕົວເລືອກເພີ່ມເຕີມ · Item"},  // "Item" stays English
  };
  for (const Case& c : cases) {
    App app = pos_app();
    app.language = c.language;
    // Busy is set to show that the input and the cancel and save buttons still respond while busy.
    app.busy = true;
    app.modifiers_line = c.line;
    app.modifiers_input = "no ice";
    View root = pos_view(app);
    const View title = text_node(root, c.title);
    EXPECT_EQ(title.node().text_size, 24);
    EXPECT_EQ(title.node().font, font_for(c.language));
    const bool lao = c.language == Language::Lao;
    View input = input_node(
        root, lao ? "ບໍ່ໃສ່ຜັກບົ່ວ, ເຜັດພິເສດ, ແຍກນ້ຳຈິ້ມ…" : "No onion, extra spicy, sauce on side…");
    EXPECT_EQ(input.content(), "no ice");
    EXPECT_EQ(input.input_message("no ice, lime"),
              Message(Message::ModifiersChanged{"no ice, lime"}));
    EXPECT_EQ(button_node(root, lao ? "ຍົກເລີກ" : "Cancel").press_message(),
              Message(Message::ModifiersCancelled{}));
    EXPECT_EQ(button_node(root, lao ? "ບັນທຶກຕົວເລືອກ" : "Save modifiers").press_message(),
              Message(Message::ModifiersSaved{}));
  }
}

TEST(VoidDialog, ShowsTheOrderAndErrorAndRefusesPressesWhileVoiding) {
  struct Case {
    Language language;
    bool busy;
    std::string confirm, cancel;
  };
  // While busy the confirm label changes and the button sends nothing, and the cancel button is
  // disabled.
  const std::vector<Case> cases = {
      {Language::English, false, "Confirm void", "Cancel"},
      {Language::English, true, "Voiding…", "Cancel"},
      {Language::Lao, false, "ຢືນຢັນການຍົກເລີກ", "ຍົກເລີກ"},
      {Language::Lao, true, "ກຳລັງຍົກເລີກ…", "ຍົກເລີກ"},
  };
  for (const Case& c : cases) {
    App app = pos_app();
    app.language = c.language;
    app.busy = c.busy;
    app.void_dialog_order_id = 7;
    app.void_reason_input = "wrong table";
    app.void_error = "Order is no longer available";
    View root = pos_view(app);
    const bool lao = c.language == Language::Lao;
    // The title carries no font of its own in either language.
    EXPECT_TRUE(text_node(root, lao ? "ຍົກເລີກອໍເດີ #7" : "Void order #7").node().font.is_default());
    const View note =
        text_node(root, lao ? "ການດຳເນີນການຖາວອນນີ້ຈະຖືກບັນທຶກໃນປະຫວັດການກວດສອບ."
                            : "This permanent action will be recorded in the audit log.");
    EXPECT_EQ(note.node().font, font_for(c.language));
    View reason = input_node(root, lao ? "ກະລຸນາລະບຸເຫດຜົນ…" : "Required reason…");
    EXPECT_EQ(reason.content(), "wrong table");
    EXPECT_EQ(reason.input_message("x"), Message(Message::VoidReasonChanged{"x"}));
    // The error is drawn in the error colour and the default font in both languages.
    const View error = text_node(root, "Order is no longer available");
    EXPECT_EQ(error.node().color, kErrorColor);
    EXPECT_TRUE(error.node().font.is_default());
    const View confirm = button_node(root, c.confirm);
    EXPECT_EQ(confirm.press_message(),
              c.busy ? std::nullopt : std::optional<Message>(Message::VoidConfirmed{}));
    // The order column has no "Cancel"; the first one is the dialog's.
    EXPECT_EQ(button_node(root, c.cancel).enabled(), !c.busy);
    // The backdrop always sends the cancel; the handler ignores it while voiding.
    EXPECT_EQ(backdrop(root), Message(Message::VoidDialogCancelled{}));
  }
}

// With no error, the dialog still draws an error-coloured text node, only with empty text.
TEST(VoidDialog, WithoutAnErrorTheErrorLineIsEmpty) {
  App app = pos_app();
  app.void_dialog_order_id = 7;
  View root = pos_view(app);
  auto empty_error = ui::find(root, [](const ui::Node& n) {
    return n.kind == ui::Kind::Text && n.text.empty() && n.color == kErrorColor;
  });
  EXPECT_TRUE(empty_error);
}

TEST(SplitDialog, QuantityButtonsStayWithinTheLineAlsoWhileBusy) {
  struct Case {
    std::vector<uint32_t> picked;
    bool busy;
    std::optional<uint32_t> tea_less, tea_more;  // what line 0's buttons send
    std::string tea_shown;
  };
  // "−" sends the picked quantity minus one and nothing at 0; "+" sends it plus one and nothing at
  // the line's quantity 3. Busy does not change this, and an empty quantity list reads as 0
  // picked.
  const std::vector<Case> cases = {
      {{0, 0}, false, std::nullopt, 1, "0"},
      {{1, 0}, false, 0, 2, "1"},
      {{3, 0}, false, 2, std::nullopt, "3"},
      {{3, 0}, true, 2, std::nullopt, "3"},
      {{0, 1}, true, std::nullopt, 1, "0"},
      {{}, false, std::nullopt, 1, "0"},  // fewer quantities than lines: 0 picked
  };
  for (const Case& c : cases) {
    App app = pos_app();
    app.busy = c.busy;
    app.split_dialog = SplitDialog{.quantities = c.picked};
    View root = pos_view(app);
    auto [less, more] = split_buttons(root, 0);
    auto sends = [](std::optional<uint32_t> q) {
      return q ? std::optional<Message>(Message::SplitQuantityChanged{0, *q}) : std::nullopt;
    };
    EXPECT_EQ(less.press_message(), sends(c.tea_less)) << c.tea_shown << c.busy;
    EXPECT_EQ(more.press_message(), sends(c.tea_more)) << c.tea_shown << c.busy;
    // The row shows the line's full quantity, 3 for Tea.
    text_node(root, "of 3");
  }
}

TEST(SplitDialog, TheTotalIsTheOrderRuleOverThePickedPart) {
  struct Case {
    std::vector<uint32_t> picked;
    std::string discount, tip;
    int64_t tax_bps;
    bool inclusive;
    int64_t service_bps;
    std::string shown;
  };
  // Tea 2.50 × 3 and Rice 5.00 × 1 in the cart.
  const std::vector<Case> cases = {
      {{2, 1}, "", "", 0, false, 0, "Split total: $10.00"},
      {{2}, "", "", 0, false, 0, "Split total: $5.00"},  // the rest counts as 0
      {{2, 1, 4}, "", "", 0, false, 0, "Split total: $10.00"},
      {{2, 1}, "1.00", "0.50", 1000, false, 1000, "Split total: $11.39"},
      {{2, 1}, "1.00", "0.50", 1000, true, 1000, "Split total: $10.40"},  // inclusive not added
      {{2, 1}, "abc", "-1", 0, false, 0, "Split total: $10.00"},          // unreadable as 0
      {{1, 0}, "9.00", "x", 1000, false, 0, "Split total: $0.00"},        // discount clamped
  };
  for (const Case& c : cases) {
    App app = pos_app();
    app.financial_settings.tax_rate_bps = c.tax_bps;
    app.financial_settings.tax_inclusive = c.inclusive;
    app.financial_settings.service_charge_bps = c.service_bps;
    app.split_dialog =
        SplitDialog{.quantities = c.picked, .discount_text = c.discount, .tip_text = c.tip};
    const View total = text_node(pos_view(app), c.shown);
    // The split total is drawn at size 18.
    EXPECT_EQ(total.node().text_size, 18);
  }
}

TEST(SplitDialog, InputsMethodAndChargeSendTheirMessages) {
  struct Case {
    Language language;
    bool busy;
    std::string charge;
  };
  const std::vector<Case> cases = {
      {Language::English, false, "Charge split"},
      {Language::English, true, "Charging…"},
      {Language::Lao, false, "ຮຽກເກັບບິນນີ້"},
      {Language::Lao, true, "ກຳລັງຮຽກເກັບ…"},
  };
  for (const Case& c : cases) {
    App app = pos_app();
    app.language = c.language;
    app.busy = c.busy;
    // One Tea picked: 2.50 − 1.00 discount + 2.00 tip = 3.50, the total checked at the end, with
    // pos_app's untouched financial settings adding nothing.
    app.split_dialog = SplitDialog{.quantities = {1, 0},
                                   .discount_text = "1",
                                   .tip_text = "2",
                                   .method = PaymentMethod::Card,
                                   .error = "Choose at least one item for this check"};
    View root = pos_view(app);
    const bool lao = c.language == Language::Lao;
    // The dialog's discount and tip come after the order column's inputs of the same name.
    auto inputs = ui::find_all_by_kind(root, ui::Kind::TextInput);
    ASSERT_EQ(inputs.size(), 5u);  // search, discount, tip; the dialog's discount and tip
    EXPECT_EQ(inputs[3].node().placeholder, lao ? "ສ່ວນຫຼຸດ" : "Discount");
    EXPECT_EQ(inputs[3].content(), "1");
    EXPECT_EQ(inputs[3].input_message("5"), Message(Message::SplitDiscountChanged{"5"}));
    EXPECT_TRUE(inputs[3].node().font.is_default());
    EXPECT_EQ(inputs[4].node().placeholder, lao ? "ຄ່າບໍລິການ" : "Tip");
    EXPECT_EQ(inputs[4].input_message("3"), Message(Message::SplitTipChanged{"3"}));
    // The order column's method picker comes first, so the dialog's is the second.
    auto picks = ui::find_all_by_kind(root, ui::Kind::PickList);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1].node().selected, lao ? "ບັດ" : "Card");
    EXPECT_EQ(picks[1].select_message(lao ? "ໂອນຜ່ານທະນາຄານ" : "Bank transfer"),
              Message(Message::SplitMethodSelected{PaymentMethod::BankTransfer}));
    // The order column's label takes the language's font; the dialog's carries none.
    auto method_labels = ui::find_all(root, [lao](const ui::Node& n) {
      return ui::detail::has_text(n, lao ? "ວິທີຊຳລະ:" : "Payment method:");
    });
    ASSERT_EQ(method_labels.size(), 2u);
    EXPECT_EQ(method_labels[0].node().font, font_for(c.language));
    EXPECT_TRUE(method_labels[1].node().font.is_default());
    text_node(root, "Choose at least one item for this check");
    EXPECT_EQ(button_node(root, c.charge).press_message(),
              c.busy ? std::nullopt : std::optional<Message>(Message::SplitChargePressed{}));
    EXPECT_EQ(backdrop(root), Message(Message::SplitDialogCancelled{}));
    // The total is drawn in the default font in both languages.
    EXPECT_EQ(text_node(root, lao ? "ລວມບິນນີ້: $3.50" : "Split total: $3.50").node().font,
              ui::Font::default_font());
  }
}
