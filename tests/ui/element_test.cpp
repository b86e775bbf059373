/*
 * Tests the ui element tree, built over a message variant, without rendering anything. Builders
 * return elements that chained setters adjust, and query functions find elements by label, id,
 * placeholder, kind or text, then read their node fields or the message a handler would send.
 * Elements behave as values: copies and children are independent of later changes. Fonts pass down
 * at query time to descendants that set none. Tasks run synchronously, handing messages and window
 * operations to separate callbacks. Further tests cover grid column counts, window ids and
 * subscriptions.
 */
#include <ranges>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "ui/ui.h"

namespace {

// The defaulted equality on each message type lets EXPECT_EQ compare whole Msg variants, payload
// included.
struct SignIn {
  bool operator==(const SignIn&) const = default;
};
struct NameChanged {
  std::string text;
  bool operator==(const NameChanged&) const = default;
};
struct Picked {
  std::string option;
  bool operator==(const Picked&) const = default;
};
using Msg = std::variant<SignIn, NameChanged, Picked>;
using El = ui::Element<Msg>;

// When busy, the button gets another label and no press message, while the input both sends each
// edit and submits SignIn.
El sign_in_card(bool busy) {
  return ui::column<Msg>({
                             ui::text("Sign in to open the register").size(16),
                             ui::text_input<Msg>("Username", "ann")
                                 .id("user")
                                 .on_input([](std::string s) { return Msg(NameChanged{s}); })
                                 .on_submit(SignIn{}),
                             ui::button<Msg>(busy ? "Signing in…" : "Sign in")
                                 .on_press(busy ? std::nullopt : std::optional<Msg>(SignIn{}))
                                 .padding(12, 20),
                         })
      .spacing(14)
      .padding(20);
}

// find_button matches the label text, and node() exposes the layout values that the setters
// stored.
TEST(ViewQuery, FindsAButtonByItsLabelAndReadsItsMessage) {
  El view = sign_in_card(false);
  auto button = ui::find_button(view, "Sign in");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->press_message(), Msg(SignIn{}));
  EXPECT_EQ(button->node().padding, ui::Padding(12, 20));
  EXPECT_EQ(view.node().spacing, 14);
}

// A button counts as disabled exactly when it has no press message.
TEST(ViewQuery, AButtonWithoutPressMessageIsDisabled) {
  auto button = ui::find_button(sign_in_card(true), "Signing in…");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->enabled());
  EXPECT_EQ(button->press_message(), std::nullopt);
  // The label must match exactly, so "Sign in" is not found while the button reads "Signing in…".
  EXPECT_FALSE(ui::find_button(sign_in_card(true), "Sign in"));
}

TEST(ViewQuery, InputsByIdSendTheWholeTextAndTheirSubmit) {
  auto input = ui::find_by_id(sign_in_card(false), "user");
  ASSERT_TRUE(input);
  EXPECT_EQ(input->kind(), ui::Kind::TextInput);
  EXPECT_EQ(input->node().text, "ann");
  // The handler gets the whole new text, "anna", not just the added character.
  EXPECT_EQ(input->input_message("anna"), Msg(NameChanged{"anna"}));
  EXPECT_EQ(input->submit_message(), Msg(SignIn{}));
  // The placeholder lookup reaches the same input, so it reports the id "user".
  EXPECT_EQ(ui::find_by_placeholder(sign_in_card(false), "Username")->node().id, "user");
}

TEST(ViewQuery, PickListsAndKindsAndTexts) {
  El view = ui::row<Msg>(
      {ui::text("Payment method:"),
       ui::pick_list<Msg>({"Cash", "Card"}, "Cash", [](std::string s) { return Msg(Picked{s}); })});
  auto lists = ui::find_all_by_kind(view, ui::Kind::PickList);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].select_message("Card"), Msg(Picked{"Card"}));
  EXPECT_EQ(lists[0].node().selected, "Cash");
  // Only text elements count, so the options "Cash" and "Card" are not in the list.
  EXPECT_EQ(ui::texts(view), std::vector<std::string>{"Payment method:"});
  EXPECT_TRUE(ui::find_by_text(view, "Payment method:"));
  // The match is exact; a prefix such as "Payment" finds nothing.
  EXPECT_FALSE(ui::find_by_text(view, "Payment"));
}

// Changing b leaves a at 12.
TEST(ElementValue, CopiesAreIndependentAfterAChange) {
  El a = ui::text("a").size(12);
  El b = a;
  b.size(20);
  EXPECT_EQ(a.node().text_size, 12);
  EXPECT_EQ(b.node().text_size, 20);
  El parent = ui::column<Msg>({a});
  a.size(30);
  // The column holds a as it was when built, so changing a to 30 afterwards does not reach the
  // child.
  EXPECT_EQ(parent.children()[0].node().text_size, 12);
}

// A modal is a stack of three layers: the screen, a full-size backdrop whose press sends a
// message, and the boxed dialog on top.
TEST(ElementValue, ModalShapeBuildsFromLayers) {
  El modal = ui::stack<Msg>({
      ui::text("screen"),
      ui::mouse_area<Msg>(ui::container<Msg>(ui::space().width(ui::Fill).height(ui::Fill))
                              .style(ui::ContainerStyle::Backdrop))
          .on_press(SignIn{}),
      ui::opaque<Msg>(ui::container<Msg>(ui::text("dialog"))
                          .style(ui::ContainerStyle::RoundedBox)
                          .padding(24)
                          .center_x()
                          .center_y()),
  });
  // The search reaches the mouse area nested inside the stack.
  auto areas = ui::find_all_by_kind(modal, ui::Kind::MouseArea);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].press_message(), Msg(SignIn{}));
  // children() lists only direct children, so the stack reports its three layers.
  EXPECT_EQ(modal.children().size(), 3u);
}

// One more child with a taken id would cost a list its matching by id; other kinds, and
// children without an id, are not lists of rows.
TEST(ElementValue, AListKnowsWhichIdsItsChildrenTake) {
  struct Case {
    ui::Kind kind;
    const char* id;
    bool taken;
  };
  // Every list kind reports "a" as taken. The id "c" appears on no child, the empty id is not
  // taken even though "y" has no id, and a stack is not a list.
  for (Case c : {Case{ui::Kind::Column, "a", true}, Case{ui::Kind::Row, "a", true},
                 Case{ui::Kind::Grid, "a", true}, Case{ui::Kind::LazyColumn, "a", true},
                 Case{ui::Kind::LazyGrid, "a", true}, Case{ui::Kind::Column, "c", false},
                 Case{ui::Kind::Column, "", false}, Case{ui::Kind::Stack, "a", false}}) {
    El list(c.kind);
    // push returns the element, so children can be added in a chain.
    list.push(ui::text("x").id("a")).push(ui::text("y")).push(ui::text("z").id("b"));
    EXPECT_EQ(ui::holds_child_id(list.node(), c.id), c.taken)
        << static_cast<int>(c.kind) << " " << c.id;
  }
}

TEST(Grid, ColumnsNeverWiderThanTheLimit) {
  struct Case {
    float width;
    int columns;
  };
  // With a limit of 200 and a gap of 10: 201 needs 2 columns, giving (201-10)/2 = 95.5. 410 still
  // fits 2 at exactly (410-10)/2 = 200. 411 would give 200.5 with 2, so it takes 3. 1000 takes 5
  // at 192, since 4 would give 242.5. A width of 0 still gets 1 column.
  for (Case c : {Case{150, 1}, Case{200, 1}, Case{201, 2}, Case{410, 2}, Case{411, 3},
                 Case{1000, 5}, Case{0, 1}}) {
    int n = ui::grid_columns(c.width, 200, 10);
    EXPECT_EQ(n, c.columns) << c.width;
    // Each column's share of the width, after the gaps, stays within the 200 limit.
    EXPECT_LE((c.width - static_cast<float>(n - 1) * 10) / static_cast<float>(n), 200.f);
  }
}

TEST(Tasks, PerformRunsInlineAndWindowOpsAreListed) {
  // open_window returns the new window's id together with a task that opens it.
  auto [id, open] = ui::open_window<Msg>(ui::WindowSettings{900, 700, {}},
                                         [](ui::WindowId) { return Msg(SignIn{}); });
  auto task = ui::Task<Msg>::batch({
      ui::Task<Msg>::perform([] { return 41; },
                             [](int v) { return NameChanged{std::to_string(v + 1)}; },
                             [](std::string what) { return Picked{what}; }),
      open,
      ui::focus<Msg>("menu-search-input"),
      ui::Task<Msg>::none(),
  });
  std::vector<Msg> got;
  std::vector<ui::Operation> ops;
  // Messages go to the first callback and window operations to the second. The expected lists fix
  // the order: 41+1 gives "42", then the window's SignIn, then OpenWindow before FocusId. none
  // adds nothing.
  ui::run_sync<Msg>(
      task, [&](Msg m) { got.push_back(m); }, [&](const ui::Operation& o) { ops.push_back(o); });
  EXPECT_EQ(got, (std::vector<Msg>{NameChanged{"42"}, SignIn{}}));
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(std::get<ui::op::OpenWindow>(ops[0]).id, id);
  EXPECT_EQ(std::get<ui::op::OpenWindow>(ops[0]).settings.width, 900);
  EXPECT_EQ(std::get<ui::op::FocusId>(ops[1]).id, "menu-search-input");
  EXPECT_TRUE(ui::Task<Msg>::none().is_none());
}

// A job that throws still ends its task, in the message made of the exception's text.
TEST(Tasks, AJobThatThrowsStillAnswers) {
  // never is passed only as the success handler and is never reached, since every job throws.
  const auto never = [](int) { return SignIn{}; };
  const auto failed = [](std::string what) { return Picked{std::move(what)}; };
  auto task = ui::Task<Msg>::batch({
      ui::Task<Msg>::perform([]() -> int { throw std::runtime_error("disk on fire"); }, never,
                             failed),
      ui::Task<Msg>::perform([]() -> int { throw 7; }, never, failed),
      ui::Task<Msg>::perform([]() -> int { throw std::runtime_error(""); }, never, failed),
  });
  std::vector<Msg> got;
  ui::run_sync<Msg>(task, [&](Msg m) { got.push_back(m); });
  // A std::exception gives its text. Anything else, such as the int 7, and an exception with empty
  // text both give "unknown".
  EXPECT_EQ(got, (std::vector<Msg>{Picked{"disk on fire"}, Picked{"unknown"}, Picked{"unknown"}}));
}

TEST(Windows, IdsAreUniqueAndHashable) {
  // Two calls to unique never give equal ids, and their hashes differ too.
  ui::WindowId a = ui::WindowId::unique(), b = ui::WindowId::unique();
  EXPECT_NE(a, b);
  const ui::WindowId copy = a;
  EXPECT_EQ(copy, a);
  EXPECT_EQ(std::hash<ui::WindowId>{}(copy), std::hash<ui::WindowId>{}(a));
  EXPECT_NE(std::hash<ui::WindowId>{}(a), std::hash<ui::WindowId>{}(b));
}

TEST(Subscriptions, KeyListenerSeesCapturedFlagAndWindow) {
  ui::WindowId main = ui::WindowId::unique();
  auto sub = ui::Subscription<Msg>::batch({
      ui::on_window_closed<Msg>(
          [](ui::WindowId w) { return Msg(NameChanged{std::to_string(w.value())}); }),
      ui::on_key_press<Msg>([](ui::KeyEvent e) -> std::optional<Msg> {
        // Returning nullopt for captured keys lets the listener skip a key that a widget already
        // took.
        if (e.captured) return std::nullopt;
        return Msg(Picked{e.text});
      }),
  });
  // Fields in order: key, text, an empty third value, captured set to false, and the window.
  ui::KeyEvent plus{ui::Key::Character, "+", {}, false, main};
  EXPECT_EQ(sub.key_messages(plus), std::vector<Msg>{Picked{"+"}});
  plus.captured = true;
  EXPECT_TRUE(sub.key_messages(plus).empty());
  // Only the close subscription answers this call, carrying the closed window's value.
  EXPECT_EQ(sub.window_closed_messages(main),
            std::vector<Msg>{NameChanged{std::to_string(main.value())}});
  EXPECT_TRUE(ui::Subscription<Msg>::none().key_messages(plus).empty());
}

TEST(Fonts, AnElementsFontReachesTheDescendantsThatSetNone) {
  const ui::Font lao = ui::Font::named("Lao"), other = ui::Font::named("Other");
  El english = ui::button<Msg>(ui::text("English").font(ui::Font::default_font()));
  El card = ui::container<Msg>(ui::column<Msg>({ui::text("Sign in"), ui::text("Title").font(other),
                                                ui::row<Msg>({ui::text("Username")}), english})
                                   .spacing(4))
                .font(lao);
  // The column set no font, yet it reports lao, taken from the card around it.
  El column = card.children().at(0);
  EXPECT_EQ(column.node().font, lao);
  EXPECT_EQ(ui::find_by_text(card, "Sign in")->node().font, lao);
  EXPECT_EQ(ui::find_by_text(card, "Username")->node().font, lao);
  EXPECT_EQ(ui::find_by_text(card, "Title")->node().font, other);
  // An explicitly set default font counts as set, so the label keeps it instead of taking lao.
  EXPECT_TRUE(ui::find_by_text(card, "English")->node().font.is_default());
  // The button set no font: it takes the card's, its label keeps its own.
  EXPECT_EQ(ui::find_button(card, "English")->node().font, lao);

  // The nearest font wins, whatever order the elements were built in.
  El outer = ui::container<Msg>(card).font(other);
  EXPECT_EQ(ui::find_by_text(outer, "Sign in")->node().font, lao);
  El late = ui::column<Msg>({}).font(lao);
  late.push(ui::text("Pushed after"));
  EXPECT_EQ(ui::find_by_text(late, "Pushed after")->node().font, lao);

  // Children are shared: an element used in two places keeps its own font in the other.
  El shared = ui::text("Shared");
  El in_lao = ui::column<Msg>({shared}).font(lao);
  El plain = ui::column<Msg>({shared});
  EXPECT_EQ(ui::find_by_text(in_lao, "Shared")->node().font, lao);
  EXPECT_TRUE(ui::find_by_text(plain, "Shared")->node().font.is_default());
  EXPECT_TRUE(shared.node().font.is_default());
}

// column_of and row_of accept any range, including a filtered view, and an empty range gives no
// children.
TEST(Shapes, ColumnAndRowOfARangeAndTheCentredContent) {
  const std::vector<std::string> names = {"Tea", "Rice", "Soup"};
  auto label = [](const std::string& n) { return El(ui::text(n)); };
  El col = ui::column_of(names, label);
  EXPECT_EQ(col.kind(), ui::Kind::Column);
  EXPECT_EQ(ui::texts(col), names);
  El row = ui::row_of(names | std::views::filter([](const std::string& n) { return n != "Rice"; }),
                      label);
  EXPECT_EQ(row.kind(), ui::Kind::Row);
  EXPECT_EQ(ui::texts(row), (std::vector<std::string>{"Tea", "Soup"}));
  EXPECT_TRUE(ui::column_of(std::vector<std::string>{}, label).children().empty());

  // centred wraps its content in a container that fills both directions and centres it on both
  // axes.
  El centred = ui::centred(El(ui::text("Kitchen is clear")));
  EXPECT_EQ(centred.kind(), ui::Kind::Container);
  EXPECT_EQ(centred.node().width, ui::Fill);
  EXPECT_EQ(centred.node().height, ui::Fill);
  EXPECT_EQ(centred.node().align_x, ui::Align::Center);
  EXPECT_EQ(centred.node().align_y, ui::Align::Center);
}

}  // namespace
