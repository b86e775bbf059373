/*
 * Tests receipt search matching and the receipts screen. kHistory holds five sales that share a
 * total, a payment method and a time but differ in id, service, table and cashier, so the search
 * cases show which fields are matched. listed picks the "Receipt #" headings in drawing order.
 * receipt_of builds a takeaway, bank-transfer receipt with the given totals. Placing an id and a
 * receipt in app.receipt_preview opens the preview panel, which the later tests read from the
 * flattened texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screens/receipts.h"
#include "view_test_support.h"

namespace {

// The total, payment method and time are the same for every sale, so a search for them tells
// whether those fields are matched.
SaleSummary summary(int64_t id, std::string service, std::optional<TableNumber> table,
                    std::string cashier) {
  SaleSummary s;
  s.id = id;
  s.total_cents = 1250;
  s.service_type = std::move(service);
  s.table_number = table;
  s.cashier = std::move(cashier);
  s.payment_method = "Card";
  s.created_at = "2024-05-01 12:30:45";
  return s;
}

// The ids are chosen so "12" appears inside 1205, 112 and 12, and as the table of sale 40. "Ánh"
// checks case folding beyond ASCII.
const std::vector<SaleSummary> kHistory = {
    summary(1205, "Dine in", 3, "Bo"),
    summary(112, "Takeaway", std::nullopt, "Ana"),
    summary(12, "Delivery", std::nullopt, "Bo"),
    summary(40, "Dine in", 12, "Ana"),
    summary(41, "Takeaway", std::nullopt, "Ánh"),
};

// Only the headings start with "Receipt #"; detail lines do not.
std::vector<std::string> listed(const View& root) {
  std::vector<std::string> out;
  for (const std::string& t : ui::texts(root))
    if (t.starts_with("Receipt #")) out.push_back(t);
  return out;
}

Receipt receipt_of(OrderTotals totals) {
  Receipt r;
  r.totals = totals;
  r.service_type = ServiceType::Takeaway;
  r.payment_method = PaymentMethod::BankTransfer;
  return r;
}

}  // namespace

// Expected rules: the search is trimmed, and a blank one keeps everything. It matches part of the
// id, the service, the cashier or the table number, in any case, so "ÁNH" finds "Ánh". Payment,
// time and total are not searched.
TEST(ReceiptsView, SearchFilter) {
  struct Case {
    std::string search;
    std::vector<int64_t> kept;
  };
  const Case cases[] = {
      {"", {1205, 112, 12, 40, 41}},
      {"   ", {1205, 112, 12, 40, 41}},
      {"12", {1205, 112, 12, 40}},  // ids and the table 12
      {"  12 ", {1205, 112, 12, 40}},
      {"DINE", {1205, 40}},
      {"take", {112, 41}},
      {"ana", {112, 40}},
      {"ÁNH", {41}},
      {"3", {1205}},  // its table
      {"card", {}},   // the payment method is not searched
      {"2024", {}},   // nor the date
      {"12.50", {}},  // nor the total
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("search \"" + c.search + "\"");
    std::vector<int64_t> kept;
    for (const SaleSummary& s : kHistory)
      if (receipt_matches(s, c.search)) kept.push_back(s.id);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(ReceiptsView, ATableNumberDoesNotMatchASaleWithoutATable) {
  // With no table, a table-number search must not match.
  EXPECT_FALSE(receipt_matches(summary(5, "Takeaway", std::nullopt, "Ann"), "9"));
  EXPECT_TRUE(receipt_matches(summary(5, "Takeaway", 9, "Ann"), "9"));
}

// Filtered rows keep the history order. The detail line is "service · [Table n ·] cashier ·
// payment · time", with the seconds dropped. The first Preview and Reprint buttons belong to 112,
// the first row listed.
TEST(ReceiptsView, ListEntriesInOrderWithTheirDetailLine) {
  App app = test_app();
  app.receipts = kHistory;
  app.receipt_search = "ana";
  View root = receipts_view(app);
  EXPECT_EQ(listed(root), (std::vector<std::string>{"Receipt #112", "Receipt #40"}));
  EXPECT_TRUE(ui::find_by_text(root, "Takeaway · Ana · Card · 2024-05-01 12:30"));
  EXPECT_TRUE(ui::find_by_text(root, "Dine in · Table 12 · Ana · Card · 2024-05-01 12:30"));
  EXPECT_EQ(input_node(root, "Receipt, cashier, service, or table…").node().text, "ana");
  EXPECT_EQ(input_node(root, "Receipt, cashier, service, or table…").input_message("x"),
            Message(Message::ReceiptSearchChanged{"x"}));
  EXPECT_EQ(button_node(root, "Preview").press_message(),
            Message(Message::ReceiptPreviewPressed{112}));
  EXPECT_EQ(button_node(root, "Reprint").press_message(), Message(Message::ReprintPressed{112}));
}

TEST(ReceiptsView, EmptyHistoryWithTheErrorUnderTheList) {
  App app = test_app();
  View clean = receipts_view(app);
  EXPECT_TRUE(ui::find_by_text(clean, "Receipt History"));
  EXPECT_TRUE(listed(clean).empty());
  app.receipts_error = "Receipt was not found";
  View failed = receipts_view(app);
  const auto t = ui::texts(failed);
  // The error text comes last in the tree, below the list, and uses kErrorColor.
  EXPECT_EQ(t.back(), "Receipt was not found");
  EXPECT_EQ(text_node(failed, "Receipt was not found").node().color, kErrorColor);
}

// Each slice runs from "Subtotal" up to, but not including, "TOTAL". Subtotal is always shown, and
// the other rows only when not zero. The discount prints as "$-2.00", with the sign after the
// dollar sign.
TEST(ReceiptsView, PreviewTotalsRowsOnlyWhenNotZero) {
  struct Case {
    OrderTotals totals;
    std::vector<std::string> rows;  // from "Subtotal" to "TOTAL"
  };
  const Case cases[] = {
      {{.subtotal_cents = 0, .total_cents = 0}, {"Subtotal", "$0.00"}},
      {{.subtotal_cents = 1000, .total_cents = 1000}, {"Subtotal", "$10.00"}},
      {{.subtotal_cents = 1000,
        .discount_cents = 200,
        .service_charge_cents = 80,
        .tax_cents = 70,
        .tip_cents = 100,
        .total_cents = 980},
       {"Subtotal", "$10.00", "Discount", "$-2.00", "Service charge", "$0.80", "Tax", "$0.70",
        "Tip", "$1.00"}},
  };
  for (const Case& c : cases) {
    App app = test_app();
    app.receipt_preview.emplace(77, receipt_of(c.totals));
    const auto t = ui::texts(receipts_view(app));
    auto from = std::find(t.begin(), t.end(), "Subtotal");
    auto to = std::find(t.begin(), t.end(), "TOTAL");
    ASSERT_NE(from, t.end());
    EXPECT_EQ(std::vector<std::string>(from, to), c.rows);
  }
}

TEST(ReceiptsView, PreviewLaysTheReceiptOutLikeThePrintedOne) {
  // 4 × 450 cents gives $18.00 and 1 × 900 gives $9.00, for a $27.00 subtotal. The modifier sits
  // on its own indented line, and the table follows the service type.
  Receipt r = receipt_of({.subtotal_cents = 2700, .total_cents = 2700});
  MenuItem noodles;
  noodles.name = "Noodles";
  noodles.price_cents = 450;
  MenuItem tea;
  tea.name = "Tea";
  tea.price_cents = 900;
  r.lines = {OrderLine{noodles, "no chili", 4}, OrderLine{tea, "", 1}};
  r.table_number = 6;
  App app = test_app();
  app.receipts = kHistory;
  app.receipt_preview.emplace(77, r);
  const auto t = ui::texts(receipts_view(app));
  // Texts before the receipt header belong to the list, so the comparison starts at the header.
  auto from = std::find(t.begin(), t.end(), "QUORVANTA");
  ASSERT_NE(from, t.end());
  const std::vector<std::string> want = {"QUORVANTA",
                                         "Receipt #77",
                                         "Takeaway · Table 6",
                                         std::string(32, '-'),
                                         "4 × Noodles",
                                         "$18.00",
                                         "  ↳ no chili",
                                         "1 × Tea",
                                         "$9.00",
                                         std::string(32, '-'),
                                         "Subtotal",
                                         "$27.00",
                                         "TOTAL",
                                         "$27.00",
                                         "Paid by: Bank transfer",
                                         "Thank you!"};
  EXPECT_EQ(std::vector<std::string>(from, from + static_cast<long>(want.size())), want);
}

// While busy, Preview, ✕, Close and Print send nothing, and their labels change to "Please wait…"
// and "Printing…". The backdrop, the first MouseArea, still closes the preview. Print sends the id
// the preview was opened with.
TEST(ReceiptsView, BusyLabelsAndThePanelsControls) {
  App app = test_app();
  app.receipts = {kHistory[0]};
  app.receipt_preview.emplace(1205, receipt_of({}));
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy);
    app.busy = busy;
    View root = receipts_view(app);
    EXPECT_EQ(button_node(root, "Preview").press_message().has_value(), !busy);
    EXPECT_EQ(ui::find_button(root, "Please wait…").has_value(), busy);
    EXPECT_EQ(button_node(root, "✕").press_message().has_value(), !busy);
    EXPECT_EQ(button_node(root, "Close").press_message().has_value(), !busy);
    View print = button_node(root, busy ? "Printing…" : "Print receipt");
    if (!busy) {
      EXPECT_EQ(print.press_message(), Message(Message::PreviewPrintPressed{1205}));
    }
    EXPECT_EQ(print.press_message().has_value(), !busy);
    auto backdrop = ui::find_all_by_kind(root, ui::Kind::MouseArea);
    ASSERT_FALSE(backdrop.empty());
    EXPECT_EQ(backdrop[0].press_message(), Message(Message::ReceiptPreviewClosed{}));
  }
}
