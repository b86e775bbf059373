/*
 * Checks the tables screen that tables_view builds from an App. It covers the status badge counts,
 * the texts on each table card, the fonts used while Lao is chosen, which controls act while busy,
 * the add and edit form with its backdrop, and how the main window embeds the screen. Each test
 * builds an admin App on the tables screen through tables_screen, sets the form, busy or language
 * fields, renders a View and queries its node tree with the ui helpers. Texts are compared in
 * drawing order, so the expectations also fix the layout order: header, then badges, then cards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/tables.h"
#include "screens/view.h"
#include "view_test_support.h"

namespace {

// Builds a DiningTable with designated initialisers; leaving order empty gives a table with no
// active order, which its card shows as "No active order".
DiningTable table(int64_t id, TableNumber number, uint8_t seats, TableStatus status,
                  std::optional<int64_t> order = std::nullopt) {
  return DiningTable{
      .id = id, .number = number, .seats = seats, .status = status, .active_order_id = order};
}

// Signs in as an admin on the tables screen and swaps in the given tables; every other field keeps
// the values from signed_in_app, so no form is open unless a test sets table_form.
App tables_screen(std::vector<DiningTable> tables) {
  App app = signed_in_app(UserRole::Admin, Screen::Tables);
  app.tables = std::move(tables);
  return app;
}

// One table of each status plus a second Occupied one, so the badges must read 1, 2, 1, 1; tables
// 12, 13 and 15 carry orders 41, 42 and 43, and the rest have none.
const std::vector<DiningTable> kFloor = {
    table(11, 1, 2, TableStatus::Vacant),       table(12, 2, 4, TableStatus::Occupied, 41),
    table(13, 3, 6, TableStatus::Billing, 42),  table(14, 4, 2, TableStatus::Reserved),
    table(15, 5, 8, TableStatus::Occupied, 43),
};

// The badges' counts, in the order Vacant, Occupied, Billing, Reserved.
std::vector<std::string> counts(const View& root) {
  std::vector<std::string> out;
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::Text))
    if (t.node().text_size == 22.f) out.push_back(t.content());
  return out;
}

}  // namespace

TEST(TablesView, CountsCardsAndTheirOrderTexts) {
  struct Case {
    const char* what;
    std::vector<DiningTable> tables;
    std::vector<std::string> counts;
    std::vector<std::string> card_texts;  // after the header and the badges
  };
  // For the last case, a single Vacant table numbered 255 with 100 seats must give the counts 1,
  // 0, 0, 0 and print both numbers in full on its card.
  const Case cases[] = {{"no tables", {}, {"0", "0", "0", "0"}, {}},
                        {"a floor",
                         kFloor,
                         {"1", "2", "1", "1"},
                         {"Table 1", "2 seats · No active order", "Vacant",   "Edit",  //
                          "Table 2", "4 seats · Order #41",       "Occupied", "Edit",  //
                          "Table 3", "6 seats · Order #42",       "Billing",  "Edit",  //
                          "Table 4", "2 seats · No active order", "Reserved", "Edit",  //
                          "Table 5", "8 seats · Order #43",       "Occupied", "Edit"}},
                        {"largest number and seats",
                         {table(1, 255, 100, TableStatus::Vacant)},
                         {"1", "0", "0", "0"},
                         {"Table 255", "100 seats · No active order", "Vacant", "Edit"}}};
  for (const Case& c : cases) {
    View root = tables_view(tables_screen(c.tables));
    EXPECT_EQ(counts(root), c.counts) << c.what;
    // Each badge draws its count before its status label; an empty floor still draws all four
    // badges, each with 0, and no cards.
    std::vector<std::string> expected = {
        "Tables",      "Configure seating and reservation availability.",
        "+ Add table", c.counts[0],
        "Vacant",      c.counts[1],
        "Occupied",    c.counts[2],
        "Billing",     c.counts[3],
        "Reserved"};
    // The card texts follow the badges, four per table in list order: title, seats and order line,
    // status, then the Edit button.
    expected.insert(expected.end(), c.card_texts.begin(), c.card_texts.end());
    EXPECT_EQ(ui::texts(root), expected) << c.what;
  }
}

TEST(TablesView, EveryTextIsEnglishInTheDefaultFontAlsoWhileLao) {
  App app = tables_screen(kFloor);
  app.language = Language::Lao;
  // An error is set so that the error line is among the checked texts; text_node also fails the
  // test if that line is missing from the view.
  app.table_form = TableForm{.error = "Seats must be between 1 and 100"};
  View root = tables_view(app);
  EXPECT_TRUE(text_node(root, "Seats must be between 1 and 100").node().font.is_default());
  // Every Text and every TextInput node is checked, not only the error line, so the whole tables
  // screen stays in the default font while Lao is chosen.
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::Text))
    EXPECT_TRUE(t.node().font.is_default()) << t.content();
  for (const View& t : ui::find_all_by_kind(root, ui::Kind::TextInput))
    EXPECT_TRUE(t.node().font.is_default()) << t.node().placeholder;
}

TEST(TablesView, ButtonsActOnlyWhenNotBusyButTheChoicesAndInputsAlwaysAct) {
  for (bool busy : {false, true}) {
    App app = tables_screen(kFloor);
    app.busy = busy;
    // An Edit form for table 12 is opened so that the modal's buttons, inputs and backdrop exist
    // in both passes.
    app.table_form = TableForm{.mode = FormModeEdit{12}, .number_text = "2", .seats_text = "4"};
    View root = tables_view(app);
    // The save button's label itself changes with busy, so it is chosen before the lookup.
    const char* save = busy ? "Saving…" : "Save table";
    for (const char* label : {"+ Add table", "✕", "Cancel", save})
      EXPECT_EQ(button_node(root, label).enabled(), !busy) << label << " busy " << busy;
    // Edit buttons are collected by predicate because there is one per card and find_button
    // returns a single match; they must be drawn in kFloor order for the index pairing below to
    // hold.
    auto edits = ui::find_all(root, [](const ui::Node& n) {
      return n.kind == ui::Kind::Button && ui::detail::holds_label(n, "Edit");
    });
    ASSERT_EQ(edits.size(), kFloor.size());
    for (size_t i = 0; i < edits.size(); ++i) {
      EXPECT_EQ(edits[i].enabled(), !busy);
      // Press messages are compared only while idle; each Edit message carries the whole
      // DiningTable of its card.
      if (!busy) {
        EXPECT_EQ(edits[i].press_message(), Message(Message::EditTablePressed{kFloor[i]}));
      }
    }
    // The reservation choices, both inputs and the backdrop are checked in both passes, because
    // they keep acting while busy.
    EXPECT_EQ(button_node(root, "✓ Available").press_message(),
              Message(Message::TableReservedSelected{false}));
    EXPECT_EQ(button_node(root, "Reserved").press_message(),
              Message(Message::TableReservedSelected{true}));
    // The inputs are found by their placeholders: "1" for the table number and "2" for the seats.
    EXPECT_EQ(input_node(root, "1").input_message("30"),
              Message(Message::TableNumberChanged{"30"}));
    EXPECT_EQ(input_node(root, "2").input_message("6"), Message(Message::TableSeatsChanged{"6"}));
    // With the form open, exactly one MouseArea exists, the modal backdrop, and it sends the
    // cancel message even while busy.
    auto backdrop = ui::find_all_by_kind(root, ui::Kind::MouseArea);
    ASSERT_EQ(backdrop.size(), 1u);
    EXPECT_EQ(backdrop[0].press_message(), Message(Message::TableFormCancelled{}));
    if (!busy) {
      EXPECT_EQ(button_node(root, "+ Add table").press_message(),
                Message(Message::NewTablePressed{}));
      EXPECT_EQ(button_node(root, save).press_message(), Message(Message::TableFormSubmitted{}));
      EXPECT_EQ(button_node(root, "Cancel").press_message(),
                Message(Message::TableFormCancelled{}));
    }
  }
}

TEST(TablesView, TheFormByModeWithItsValuesPlaceholdersAndOneMarkedReservation) {
  struct Case {
    TableForm form;
    const char* title;
    std::vector<std::string> reservation;
  };
  // An empty TableForm is in add mode with Available marked; the edit form with reserved set must
  // switch the title and move the check mark to Reserved.
  const Case cases[] = {
      {TableForm{}, "Add table", {"✓ Available", "Reserved"}},
      {TableForm{.mode = FormModeEdit{14}, .number_text = "4", .seats_text = "2", .reserved = true},
       "Edit table",
       {"Available", "✓ Reserved"}},
  };
  for (const Case& c : cases) {
    App app = tables_screen(kFloor);
    app.table_form = c.form;
    View root = tables_view(app);
    EXPECT_EQ(text_node(root, c.title).node().text_size, 24.f);
    View number = input_node(root, "1");
    View seats = input_node(root, "2");
    EXPECT_EQ(number.content(), c.form.number_text);
    EXPECT_EQ(seats.content(), c.form.seats_text);
    EXPECT_EQ(number.node().padding, ui::Padding(10));
    EXPECT_EQ(text_node(root, "Table number").node().text_size, 12.f);
    std::vector<std::string> marked;
    // Only the reservation choice labels are kept, in drawing order, so the comparison shows that
    // exactly one of the two carries the check.
    for (const std::string& l : button_labels(root))
      if (contains({"Available", "✓ Available", "Reserved", "✓ Reserved"}, l)) marked.push_back(l);
    EXPECT_EQ(marked, c.reservation) << c.title;
    // No error: an empty error line in its place.
    auto errors = ui::find_all(
        root, [](const ui::Node& n) { return n.kind == ui::Kind::Text && n.color == kErrorColor; });
    // The empty line is found by its kErrorColor rather than its text, because it exists in the
    // tree even when it shows nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].content(), "");
  }
}

TEST(TablesView, TheMainWindowShowsItAndNoFormMeansNoBackdrop) {
  App app = tables_screen(kFloor);
  // Renders through the top-level view for the main window, where the navigation chip for the
  // current screen reads "● Tables"; with no form open, no backdrop MouseArea is drawn.
  View root = view(app, app.main_window);
  EXPECT_TRUE(ui::find_button(root, "● Tables"));
  EXPECT_TRUE(ui::find_button(root, "+ Add table"));
  EXPECT_TRUE(ui::find_all_by_kind(root, ui::Kind::MouseArea).empty());
}
