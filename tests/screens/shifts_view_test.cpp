/*
 * Tests for shifts_view. With no open shift it draws the opening half: a float input and an Open
 * shift button. With an open shift it draws that shift's figures and the closing half instead. The
 * closed shifts list and the error line follow below. The tests also check that busy disables only
 * the buttons, and how missing closing figures are drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screens/shifts.h"
#include "view_test_support.h"

TEST(ShiftsView, NoShiftsShowsTheOpeningHalfAndAnEmptyList) {
  App app = test_app();
  app.opening_float_input = "100";
  View root = shifts_view(app);
  EXPECT_TRUE(ui::find_by_text(root, "No open shift"));
  View input = input_node(root, "Opening float");
  // The input shows opening_float_input as typed and is 220 wide.
  EXPECT_EQ(input.node().text, "100");
  EXPECT_EQ(input.node().width, ui::Length(220));
  EXPECT_EQ(input.input_message("1"), Message(Message::OpeningFloatChanged{"1"}));
  EXPECT_EQ(button_node(root, "Open shift").press_message(), Message(Message::OpenShiftPressed{}));
  // Without an open shift neither the closing input nor the closed list with its zero figures is
  // drawn.
  EXPECT_FALSE(ui::find_by_placeholder(root, "Counted cash"));
  EXPECT_FALSE(ui::find_by_text(root, "Expected $0.00"));
}

TEST(ShiftsView, OpenShiftFiguresRefundsNegatedAndTheClosingHalf) {
  App app = test_app();
  ShiftRecord open = test_shift(3);
  // Cents become dollars: 10000 is $100.00, 25000 is $250.00 and 8000 is $80.00.
  open.opening_float_cents = 10000;
  open.sales_cents = 25000;
  open.non_cash_sales_cents = 8000;
  // 500 cents of refunds are shown negated, as "$-5.00", with the sign after the dollar sign.
  open.refunds_cents = 500;
  open.expected_cash_cents = 34500;
  app.shift_data.open_shift = open;
  View root = shifts_view(app);
  EXPECT_TRUE(ui::find_by_text(root, "Open shift #3"));
  const auto t = ui::texts(root);
  const std::vector<std::string> stats = {
      "Opening float", "$100.00",        "Sales (cash)", "$250.00",       "Sales (card/other)",
      "$80.00",        "Refunds (cash)", "$-5.00",       "Expected cash", "$345.00"};
  auto first = std::find(t.begin(), t.end(), "Opening float");
  ASSERT_NE(first, t.end());
  // The stats are ten texts of alternating label and value in this fixed order.
  EXPECT_EQ(std::vector<std::string>(first, first + 10), stats);
  EXPECT_EQ(input_node(root, "Counted cash").input_message("3"),
            Message(Message::CountedCashChanged{"3"}));
  EXPECT_EQ(button_node(root, "Close shift").press_message(),
            Message(Message::CloseShiftPressed{}));
  // With a shift open, the opening input is gone.
  EXPECT_FALSE(ui::find_by_placeholder(root, "Opening float"));
}

TEST(ShiftsView, WhileBusyTheButtonsWaitAndTheInputsStillEdit) {
  struct Case {
    bool open;
    const char* placeholder;
    const char* busy_label;
  };
  for (const Case& c :
       {Case{false, "Opening float", "Opening…"}, Case{true, "Counted cash", "Closing…"}}) {
    App app = test_app();
    app.busy = true;
    if (c.open) app.shift_data.open_shift = test_shift(1);
    View root = shifts_view(app);
    // Each button reads its busy label and sends nothing.
    EXPECT_FALSE(button_node(root, c.busy_label).press_message()) << c.busy_label;
    // The input still sends edits while busy.
    EXPECT_TRUE(input_node(root, c.placeholder).input_message("5")) << c.placeholder;
  }
}

TEST(ShiftsView, ClosedShiftsNewestFirstWithSignedVarianceAndErrorAtTheBottom) {
  App app = test_app();
  ShiftRecord late = test_shift(8);
  late.closed_at = "2024-05-01 17:00:00";
  late.expected_cash_cents = 33000;
  late.closing_cash_cents = 32500;
  late.variance_cents = -500;
  ShiftRecord odd = test_shift(7);  // no closing figures stored
  // Closed shifts are drawn in the order of closed_shifts.
  app.shift_data.closed_shifts = {late, odd};
  app.shift_error = "This cashier already has an open shift";
  View root = shifts_view(app);
  const auto t = ui::texts(root);
  // Times are drawn without seconds. A shift with no close time shows "Open", its missing figures
  // show as $0.00, and a variance of -500 cents reads "$-5.00". The error line is the last text on
  // the page.
  const std::vector<std::string> want = {"Shift #8 · Ann",
                                         "2024-05-01 08:00 → 2024-05-01 17:00",
                                         "Expected $330.00",
                                         "Counted $325.00",
                                         "Variance $-5.00",
                                         "Shift #7 · Ann",
                                         "2024-05-01 08:00 → Open",
                                         "Expected $0.00",
                                         "Counted $0.00",
                                         "Variance $0.00",
                                         "This cashier already has an open shift"};
  auto first = std::find(t.begin(), t.end(), "Shift #8 · Ann");
  ASSERT_NE(first, t.end());
  EXPECT_EQ(std::vector<std::string>(first, t.end()), want);
  EXPECT_EQ(text_node(root, "This cashier already has an open shift").node().color, kErrorColor);
}
