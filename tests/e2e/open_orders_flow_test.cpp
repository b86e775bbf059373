/*
 * Runs one dine-in service end to end against the real program and a listening printer. An order
 * is sent to the kitchen for table 1 and another for table 2. Table 2's bill is merged into table
 * 1's and then moved to table 5, one espresso of it is charged by card on a split check, and what
 * is left is voided with a reason. After each step the test checks the cashier's window, the
 * kitchen window, the database read through a separate read-only connection, the printed receipt
 * and finally the order of the audit log entries. Small helpers find the split dialog, pick from
 * its list with arrow keys, and press buttons that sit beside a given label.
 */
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "database/access/statement.h"
#include "fresh_home.h"
#include "output/listener.h"
#include "pictures.h"
#include "qt_driving.h"
#include "running.h"

using namespace qt_driving;
using namespace std::chrono_literals;

namespace {

// `PrinterHome<Listener>` supplies `printer_`, whose port the restaurant prints to and whose
// received data `next_received` reads.
class OpenOrdersFlow : public PrinterHome<Listener> {};

// The one value the query gives, as text whatever its type.
std::string text_in(const Running& app, const std::string& sql) {
  // A connection of its own, opened read-only, so reading never holds the program's write lock.
  auto c = db::connect_read_only(app.state().db_path);
  if (!c) return c.error();
  // Casting to TEXT lets one string query serve any column; for example, table_number 5 comes back
  // as "5". On failure the error text is returned instead, so it shows in the failed comparison.
  auto v = db::query_value<std::string>(*c, "SELECT CAST((" + sql + ") AS TEXT)");
  return v ? *v : v.error();
}

// The open dialog: the nearest box around its confirm button that holds one pick list.
QWidget* dialog_of(QWidget* window, const std::string& confirm_label) {
  // A missing button leaves `w` null and the loop never runs, so the result is null.
  QPushButton* confirm = button(window, confirm_label);
  // The walk goes up from the button and stops before the window itself; the first ancestor
  // holding exactly one combo box counts as the dialog.
  for (QWidget* w = confirm ? confirm->parentWidget() : nullptr; w && w != window;
       w = w->parentWidget())
    if (w->findChildren<QComboBox*>().size() == 1) return w;
  return nullptr;
}

// The pick list moved down one entry at a time with the arrow key until it shows `choice`.
void choose(QComboBox* list, const std::string& choice) {
  list->setFocus();
  // At most `count()` presses, so the loop ends even if `choice` is absent. It only moves down, so
  // entries above the current one are never reached; `processEvents` lets `currentText` update
  // between presses.
  for (int i = 0; i < list->count() && list->currentText() != qs(choice); ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    QApplication::processEvents();
  }
}

void press_beside(QWidget* window, const std::string& label_text, const std::string& text) {
  // Waits until the button both exists and is enabled, then looks it up again for the click
  // instead of keeping the pointer from the wait.
  ASSERT_TRUE(pump_until([&] {
    QPushButton* b = button_beside(window, label_text, text);
    return b && b->isEnabled();
  })) << text
      << " beside " << label_text;
  click(button_beside(window, label_text, text));
}

}  // namespace

TEST_F(OpenOrdersFlow, TwoTablesMergedMovedSplitPaidByCardAndTheRestVoided) {
  Running app(home_);
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant_printing_to(app, printer_.port()));
  const App& state = app.state();
  // With QV_SCREENSHOT_DIR set, both windows as the cashier and the cook see them at each step.
  auto snap = [&](const std::string& step, QWidget* kitchen_window) {
    const std::optional<std::string> folder = pictures::folder();
    if (!folder) return;
    pictures::let_it_paint();
    app.main->grab().save(qs(fmt::format("{}/open-orders-{}-main.png", *folder, step)));
    if (kitchen_window)
      kitchen_window->grab().save(qs(fmt::format("{}/open-orders-{}-kitchen.png", *folder, step)));
  };
  // Waits for an exact status with no task running, so the step that set it has finished.
  auto idle_showing = [&](const std::string& status) {
    return pump_until([&] { return app.idle() && state.status == status; });
  };

  press(app.main, "Kitchen");
  ASSERT_TRUE(pump_until([&] { return state.kitchen_display_window.has_value(); }));
  QWidget* kitchen = app.program->runtime().window(*state.kitchen_display_window);
  ASSERT_NE(kitchen, nullptr);
  ASSERT_TRUE(pump_until([&] { return label(kitchen, "Kitchen is clear"); }));

  // Table 1 (chosen at the start) and table 2, each sent to the kitchen.
  press(app.main, "POS");
  ASSERT_TRUE(app.idle_with("[1 · Vacant]"));
  press(app.main, "Espresso");
  press(app.main, "Send to kitchen");
  ASSERT_TRUE(pump_until([&] { return app.idle() && state.open_orders.size() == 1; }))
      << state.status;
  const int64_t first = state.open_orders.front().id;
  press(app.main, "2 · Vacant");
  ASSERT_TRUE(pump_until([&] { return state.selected_table == 2; }));
  press(app.main, "Croissant");
  press(app.main, "Espresso");
  press(app.main, "Send to kitchen");
  ASSERT_TRUE(pump_until([&] { return app.idle() && state.open_orders.size() == 2; }))
      << state.status;
  // `front()` is the order just sent, which relies on the newest order being listed first.
  const int64_t second = state.open_orders.front().id;
  ASSERT_TRUE(pump_until([&] { return label(kitchen, "2 active ticket(s)"); }));
  EXPECT_TRUE(label(kitchen, "Table 2"));
  snap("1-two-sent", kitchen);

  // Table 2's bill joins table 1's.
  const std::string first_card = fmt::format("#{} · Table 1", first);
  const std::string second_card = fmt::format("#{} · Table 2", second);
  // A merge takes two presses: "Merge" on the source card marks it as `merge_source_order_id`,
  // then the target card offers "Merge #<source> · Merge here".
  press_beside(app.main, second_card, "Merge");
  ASSERT_TRUE(pump_until([&] { return state.merge_source_order_id == second; }));
  snap("2-merge-source", nullptr);
  press_beside(app.main, first_card, fmt::format("Merge #{} · Merge here", second));
  ASSERT_TRUE(idle_showing("Orders refreshed")) << state.status;
  ASSERT_EQ(state.open_orders.size(), 1u);
  // The absorbed order stays in the database as cancelled, and its lines join the target's ticket,
  // giving two espressos and one croissant.
  EXPECT_EQ(text_in(app, fmt::format("SELECT status FROM orders WHERE id = {}", second)),
            "cancelled");
  ASSERT_TRUE(pump_until([&] { return label(kitchen, "1 active ticket(s)"); }));
  EXPECT_TRUE(label(kitchen, "2 × Espresso"));
  EXPECT_TRUE(label(kitchen, "1 × Croissant"));

  snap("3-merged", kitchen);
  // Then to table 5.
  press_beside(app.main, first_card, "Move");
  ASSERT_TRUE(pump_until([&] { return state.move_source_order_id == first; }));
  snap("4-move-picker", nullptr);
  press(app.main, "5");
  ASSERT_TRUE(idle_showing("Orders refreshed")) << state.status;
  EXPECT_EQ(text_in(app, fmt::format("SELECT table_number FROM orders WHERE id = {}", first)), "5");
  ASSERT_TRUE(pump_until([&] { return label(kitchen, "Table 5"); }));

  // One espresso of it paid by card on its own check.
  const std::string moved_card = fmt::format("#{} · Table 5", first);
  // Resuming loads the order into the cart and makes it the active order, which the split needs.
  press_beside(app.main, moved_card, "Resume");
  ASSERT_TRUE(pump_until([&] { return state.active_order_id == first; }));
  press(app.main, "Split bill");
  ASSERT_TRUE(pump_until([&] { return dialog_of(app.main, "Charge split"); }));
  QWidget* dialog = dialog_of(app.main, "Charge split");
  // One press of "+" beside Espresso puts one espresso on the split check, so the split total is
  // that single espresso's price.
  press_beside(dialog, "Espresso", "+");
  ASSERT_TRUE(pump_until([&] { return label(dialog, "Split total: $2.50"); }));
  QComboBox* method = dialog->findChildren<QComboBox*>().front();
  choose(method, "Card");
  ASSERT_TRUE(pump_until([&] { return state.split_dialog->method == PaymentMethod::Card; }));
  snap("5-split", kitchen);
  press(dialog, "Charge split");
  ASSERT_TRUE(pump_until([&] { return app.idle() && state.status.ends_with("receipt printed"); }))
      << state.status;
  const std::string sale = text_in(app, "SELECT max(id) FROM sales");
  EXPECT_EQ(state.status, fmt::format("Sale #{} complete — receipt printed", sale));
  // Joining three columns with spaces checks the method, the total in cents and the table in one
  // comparison: "card 250 5".
  EXPECT_EQ(text_in(app,
                    "SELECT payment_method || ' ' || total_cents || ' ' || table_number "
                    "FROM sales"),
            "card 250 5");

  const auto receipt = next_received(printer_, 5s);
  ASSERT_TRUE(receipt);
  expect_all_in(*receipt, {fmt::format("Receipt #{}", sale), "1 x Espresso", "Paid by: Card",
                           "Dine in - Table 5"});
  // The receipt covers only the split part, so the croissant that is still unpaid must not appear
  // on it.
  EXPECT_EQ(receipt->find("Croissant"), std::string::npos) << "only the split part is printed";

  // The rest stays in the cart and on its ticket.
  ASSERT_EQ(state.cart.size(), 2u);
  EXPECT_TRUE(label(kitchen, "1 × Espresso"));
  EXPECT_TRUE(label(kitchen, "1 × Croissant"));

  // The administrator voids what is left, with a reason.
  press(app.main, "Void order");
  ASSERT_TRUE(pump_until([&] { return input(app.main, "Required reason…"); }));
  // Confirming with an empty reason is refused with a message, and the order stays open.
  press(app.main, "Confirm void");
  ASSERT_TRUE(pump_until([&] { return label(app.main, "Enter a reason for this void"); }));
  snap("6-void-no-reason", kitchen);
  fill(app.main, "Required reason…", "Guests left before the food came");
  press(app.main, "Confirm void");
  ASSERT_TRUE(idle_showing("Order voided")) << state.status;
  EXPECT_TRUE(state.cart.empty());
  EXPECT_TRUE(label(app.main, "No held or active orders"));
  ASSERT_TRUE(pump_until([&] { return label(kitchen, "Kitchen is clear"); }));
  snap("7-voided", kitchen);
  EXPECT_EQ(text_in(app, fmt::format("SELECT status || ' ' || cancellation_reason FROM orders "
                                     "WHERE id = {}",
                                     first)),
            "cancelled Guests left before the food came");
  // `group_concat` over a subquery ordered by id lists the actions in the order they were logged.
  EXPECT_EQ(text_in(app,
                    "SELECT group_concat(action, ',') FROM (SELECT action FROM audit_log "
                    "WHERE entity_type = 'order' ORDER BY id)"),
            "merge,transfer_table,split_checkout,void");
}
