/*
 * Tests for the sales report screen. Most tests build an App through with_report, render it with
 * report_view or one of the report helpers, and search the resulting node tree with ui:: helpers
 * for texts, buttons and the messages those buttons would send. The cases cover the empty report,
 * each sale's total text and refund button, the review banner threshold, the summary card
 * arithmetic, the loading and failed states, how busy or reloading gates refresh and exports, and
 * the refund dialog drawn over the page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/report.h"
#include "view_test_support.h"

namespace {

// Starts from test_app and sets app.report, so report_view draws a held report instead of the
// loading or error view; only the recent sales are filled in, and every other ReportData field
// keeps its default.
App with_report(std::vector<RecentSale> sales) {
  App app = test_app();
  ReportData report;
  report.recent_sales = std::move(sales);
  app.report = std::move(report);
  return app;
}

// The row of the recent sales table that starts with "#id".
View sale_row(const View& root, int64_t id) {
  const std::string label = "#" + std::to_string(id);
  // Only a row's first child is matched against the label, so an id that appears deeper in a row
  // or in another table does not count; the first match in search order wins.
  auto found = ui::find<Message>(root, [&](const ui::Node& n) {
    return n.kind == ui::Kind::Row && !n.children.empty() &&
           ui::detail::has_text(*n.children.front(), label);
  });
  // A missing row is a non-fatal failure that returns an empty View, so the caller keeps running
  // and its later checks fail on the empty node.
  EXPECT_TRUE(found) << "no row " << label;
  return found ? *found : View();
}

}  // namespace

TEST(ReportView, NoSalesShowsZeroCardsNoBannerAndOnlyTheHeadingRow) {
  App app = with_report({});
  View root = report_view(app);
  const auto t = ui::texts(root);
  // With no sales, two summary cards are drawn and both show zero revenue and an average of $0.00
  // with zero orders, so a third card or a missing card changes the counts.
  EXPECT_EQ(std::count(t.begin(), t.end(), "$0.00"), 2);
  EXPECT_EQ(std::count(t.begin(), t.end(), "0 orders · 0 items · $0.00 average"), 2);
  for (const auto& s : t) EXPECT_EQ(s.find("Review recommended"), std::string::npos);
  // The heading row of the recent sales table is still drawn when it has no sale rows.
  EXPECT_TRUE(ui::find_by_text(root, "Sale"));
  EXPECT_TRUE(button_labels(root) ==
              std::vector<std::string>({"Refresh", "Export CSV", "Export PDF"}));
}

TEST(ReportView, TotalTextsMarksAndBanner) {
  // total and refunded are cents passed to test_recent_sale; refundable says whether the row's
  // button sends anything; counted is the expected review_count for that single sale.
  struct Case {
    int64_t total;
    int64_t refunded;
    std::string total_text;
    std::string button;
    bool refundable;
    int64_t counted;
  };
  // 999999 cents is one cent under $10,000, so it gets no mark and is not counted, while 1000000
  // gets the ⚠ mark and counts. A partly refunded sale shows its net total without the mark and
  // still counts. A fully refunded sale reads "$0.00 net", and its "Refund more" button has no
  // action.
  const Case cases[] = {
      {999999, 0, "$9999.99", "Refund", true, 0},
      {1000000, 0, "⚠ $10000.00", "Refund", true, 1},
      {1500000, 100, "$14999.00 net", "Refund more", true, 1},
      {2500, 2500, "$0.00 net", "Refund more", false, 0},
      {1250, 0, "$12.50", "Refund", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total_text);
    const RecentSale s = test_recent_sale(7, c.total, c.refunded);
    EXPECT_EQ(recent_sale_total_text(s), c.total_text);
    App app = with_report({s});
    app.busy = true;  // the refund buttons act also while busy
    View row = sale_row(report_view(app), 7);
    EXPECT_TRUE(ui::find_by_text(row, c.total_text));
    View b = button_node(row, c.button);
    // The refundable flag decides whether the button has a message at all, not just which one.
    EXPECT_EQ(b.press_message().has_value(), c.refundable);
    if (c.refundable) {
      // The message carries the sale id with both the total and the cents already refunded, which
      // is what the refund dialog needs to work out the remainder.
      EXPECT_EQ(b.press_message(), Message(Message::RefundPressed{7, c.total, c.refunded}));
    }
    EXPECT_EQ(review_count({s}), c.counted);
    // The banner text is built from the count, so one sale at or over the threshold gives "1
    // recent sale(s)"; it must be absent whenever the count is zero.
    const std::string banner = "Review recommended: " + std::to_string(c.counted) +
                               " recent sale(s) total $10,000 or more.";
    EXPECT_EQ(ui::find_by_text(report_view(app), banner).has_value(), c.counted > 0);
  }
}

TEST(ReportView, SummaryCardAverageTruncatesAndShowsEveryAmount) {
  ReportSummary s;
  s.orders = 3;
  s.revenue_cents = 1000;
  s.items_sold = 7;
  s.gross_cents = 1200;
  s.discount_cents = 100;
  s.service_charge_cents = 50;
  s.tax_cents = 90;
  s.tip_cents = 25;
  s.refunds_cents = 300;
  // Average is revenue over orders in integer cents: 1000 / 3 gives 333, shown as $3.33.
  EXPECT_EQ(report_average_cents(s), 333);
  View card = report_summary_card("Today", s);
  EXPECT_TRUE(ui::find_by_text(card, "$10.00"));
  EXPECT_TRUE(ui::find_by_text(card, "3 orders · 7 items · $3.33 average"));
  // Discounts and refunds are stored positive and drawn with a leading minus; every component
  // appears even when small.
  EXPECT_TRUE(ui::find_by_text(
      card,
      "Gross $12.00 · discounts -$1.00 · service $0.50 · tax $0.90 · tips $0.25 · refunds -$3.00"));
  s.revenue_cents = -1000;  // refunds beyond sales: still toward zero
  // -1000 / 3 gives -333, not the -334 that flooring would give.
  EXPECT_EQ(report_average_cents(s), -333);
}

TEST(ReportView, ServiceWithAndWithoutTableAndTablesInOrder) {
  RecentSale at_table = test_recent_sale(4, 100);
  at_table.service_type = "Dine in";
  // A sale with a table number reads "service · Table n"; the second sale keeps the default
  // service from test_recent_sale and shows it with no table part.
  at_table.table_number = 4;
  App app = with_report({at_table, test_recent_sale(5, 200)});
  app.report->by_cashier = {{"Ann", 2, 300}, {"Bo", 1, 100}};
  app.report->best_sellers = {{"Noodles", 12, 6000}};
  View root = report_view(app);
  EXPECT_TRUE(ui::find_by_text(sale_row(root, 4), "Dine in · Table 4"));
  EXPECT_TRUE(ui::find_by_text(sale_row(root, 5), "Takeaway"));
  const auto t = ui::texts(root);
  // Gives a text's index in drawing order; a missing text gets the end index, so it compares as
  // last.
  auto at = [&](std::string_view s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
  // Cashier rows keep the order of by_cashier.
  EXPECT_LT(at("Ann"), at("Bo"));
  // The best seller's name is drawn before its revenue, 6000 cents shown as $60.00.
  EXPECT_LT(at("Noodles"), at("$60.00"));
  EXPECT_TRUE(ui::find_by_text(root, "Menu item"));
  EXPECT_TRUE(ui::find_by_text(root, "Qty"));
}

TEST(ReportView, LoadingViewAndFailedLoads) {
  App app = test_app();
  // Busy with no report held gives the loading view; its Retry button is drawn but sends nothing.
  app.busy = true;
  View loading = report_view(app);
  EXPECT_TRUE(ui::find_by_text(loading, "Loading sales report…"));
  EXPECT_FALSE(button_node(loading, "Retry").press_message());

  app.busy = false;
  app.report_error = "disk I/O error";
  View failed = report_view(app);
  EXPECT_FALSE(ui::find_by_text(failed, "Loading sales report…"));
  // Not busy, with an error and no report held: the error text uses kErrorColor and Retry asks for
  // a report refresh.
  EXPECT_EQ(text_node(failed, "disk I/O error").node().color, kErrorColor);
  EXPECT_EQ(button_node(failed, "Retry").press_message(), Message(Message::ReportRefreshPressed{}));

  // A refresh that fails while a report is held keeps the report and shows no error.
  app.report = ReportData{};
  View kept = report_view(app);
  EXPECT_FALSE(ui::find_by_text(kept, "disk I/O error"));
  // The held report's content is drawn instead.
  EXPECT_TRUE(ui::find_by_text(kept, "All time"));
}

// A refund's reload does not hold the register, but until it answers the page reads as
// refreshing and the exports wait, as while busy.
TEST(ReportView, WhileBusyOrReloadingRefreshAndExportsHaveNoAction) {
  struct Case {
    bool busy;
    bool reloading;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    App app = with_report({});
    app.export_status = "Writing CSV export…";
    app.busy = c.busy;
    // More loads requested than shown means a reload is still out; equal counters mean nothing is
    // pending.
    app.report_loads = c.reloading ? 2 : 1;
    app.report_shown = 1;
    const bool waiting = c.busy || c.reloading;
    View root = report_view(app);
    SCOPED_TRACE(testing::Message() << "busy " << c.busy << ", reloading " << c.reloading);
    // While waiting, the Refresh button is replaced by a "Refreshing…" one rather than only losing
    // its action.
    EXPECT_EQ(ui::find_button(root, "Refresh").has_value(), !waiting);
    EXPECT_EQ(ui::find_button(root, "Refreshing…").has_value(), waiting);
    EXPECT_EQ(button_node(root, "Export CSV").press_message().has_value(), !waiting);
    EXPECT_EQ(button_node(root, "Export PDF").press_message().has_value(), !waiting);
    // The export status line is drawn in every case, waiting or not.
    EXPECT_TRUE(ui::find_by_text(root, "Writing CSV export…"));
  }
}

TEST(ReportView, RefundDialogOverThePage) {
  App app = with_report({test_recent_sale(9, 1000, 400)});
  RefundDialog dialog;
  dialog.sale_id = 9;
  dialog.total_cents = 1000;
  dialog.refunded_cents = 400;
  // The remaining amount is 1000 minus 400 refunded, so 600 cents, shown below as $6.00.
  dialog.amount_text = "6.00";
  dialog.method = PaymentMethod::Card;
  dialog.error = "Refund cannot exceed $6.00";
  app.refund_dialog = dialog;
  // In both states the amount, reason and method controls still send their edits; busy only
  // removes the actions from Cancel and the confirm button, and the confirm label switches to
  // "Refunding…".
  for (bool busy : {false, true}) {
    app.busy = busy;
    View root = report_view(app);
    EXPECT_TRUE(ui::find_by_text(root, "Refund sale #9"));
    EXPECT_TRUE(ui::find_by_text(root, "Remaining refundable amount: $6.00"));
    EXPECT_EQ(input_node(root, "0.00").input_message("5"),
              Message(Message::RefundAmountChanged{"5"}));
    EXPECT_EQ(input_node(root, "Required refund reason…").input_message("wrong dish"),
              Message(Message::RefundReasonChanged{"wrong dish"}));
    auto pick = ui::find_all_by_kind(root, ui::Kind::PickList);
    ASSERT_EQ(pick.size(), 1u);
    EXPECT_EQ(pick[0].node().options,
              (std::vector<std::string>{"Cash", "Card", "Bank transfer", "Other"}));
    EXPECT_EQ(pick[0].node().selected, "Card");
    EXPECT_EQ(pick[0].select_message("Bank transfer"),
              Message(Message::RefundMethodSelected{PaymentMethod::BankTransfer}));
    EXPECT_TRUE(ui::find_by_text(root, "Refund cannot exceed $6.00"));
    EXPECT_EQ(button_node(root, "Cancel").press_message().has_value(), !busy);
    EXPECT_EQ(
        ui::find_button(root, busy ? "Refunding…" : "Confirm refund")->press_message().has_value(),
        !busy);
    // The first mouse area is the backdrop. It sends the cancel message in both iterations, so
    // clicking outside still closes the dialog while Cancel itself is inert.
    auto backdrop = ui::find_all_by_kind(root, ui::Kind::MouseArea);
    ASSERT_FALSE(backdrop.empty());
    EXPECT_EQ(backdrop[0].press_message(), Message(Message::RefundDialogCancelled{}));
  }
}
