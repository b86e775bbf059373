/*
 * Tests receipt printing over TCP and the receipt's line layout. print_receipt sends to a loopback
 * Listener, whose accepted connection is read until closed and compared byte for byte with the
 * expected commands and text. Layout tests instead queue a receipt into escpos::Commands.
 * written_lines then cuts the queued bytes into printed lines, so each case lists only texts.
 */
#include "printer/receipt.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "listener.h"
#include "models/orders.h"
#include "models/sales.h"
#include "models/table_number.h"
#include "sample_receipts.h"

namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

// The printer's commands, byte for byte.
const std::string kInitialise = "\x1b\x40"s;
const std::string kCentre = "\x1b\x61\x01"s;
const std::string kLeft = "\x1b\x61\x00"s;
const std::string kBoldOn = "\x1b\x45\x01"s;
const std::string kBoldOff = "\x1b\x45\x00"s;
const std::string kFeed = "\x1b\x64\x01"s;
const std::string kFullCut = "\x1d\x56\x41\x00"s;

// A text line is its bytes followed by one feed command.
std::string line(std::string_view text) {
  return std::string(text) + kFeed;
}

// Lines give 2 × 1250 + 3000 = 5500, the subtotal, and 5500 − 500 + 500 + 385 + 200 = 6085 is the
// total; the second name is Lao, to show UTF-8 passing through unchanged.
Receipt representative_receipt() {
  Receipt r;
  r.lines = {order_line("Noodle soup", 1250, 2, "no chilli, extra lime"),
             order_line("\u0EC0\u0E9D\u0EB5", 3000, 1)};
  r.totals = {.subtotal_cents = 5500,
              .discount_cents = 500,
              .service_charge_cents = 500,
              .tax_cents = 385,
              .tip_cents = 200,
              .total_cents = 6085};
  r.table_number = 7;
  r.service_type = ServiceType::DineIn;
  r.payment_method = PaymentMethod::Card;
  return r;
}

// print_receipt returns after sending, and the connection waits in the listener's backlog, so
// accepting afterwards still gets it; the read ends when the printer side closes.
TEST(PrintReceipt, ListenerReceivesTheReceiptByteForByte) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  ASSERT_TRUE(print_receipt(representative_receipt(), "127.0.0.1", listener.port(), 42));

  const std::string separator(32, '-');
  const std::string expected =
      kInitialise + kCentre + kBoldOn + line("QUORVANTA") + kBoldOff + line("Receipt #42") +
      line("Dine in - Table 7") + kLeft + line(separator) + line("2 x Noodle soup") +
      line("  > no chilli, extra lime") + line("                         $25.00") +
      line("1 x \xE0\xBB\x80\xE0\xBA\x9D\xE0\xBA\xB5") + line("                         $30.00") +
      line(separator) + line("Subtotal               $   55.00") +
      line("Discount               $   -5.00") + line("Service charge         $    5.00") +
      line("Tax                    $    3.85") + line("Tip                    $    2.00") +
      kBoldOn + line("TOTAL                    $60.85") + kBoldOff + line("Paid by: Card") +
      kCentre + line("Thank you!") + kFeed + kFullCut;
  const Fd connection = listener.accept();
  EXPECT_EQ(read_until_closed(connection, 5s), expected);
}

TEST(PrintReceipt, ReachesAPrinterOnAnIpv6Address) {
  // Hosts without an IPv6 loopback fail socket or bind, so ok() is false and the test skips.
  Listener listener({.family = AF_INET6});
  if (!listener.ok()) GTEST_SKIP() << "no IPv6 loopback here";
  ASSERT_TRUE(print_receipt(representative_receipt(), "::1", listener.port(), 42));
  // The expected bytes come from the same builder plus the final cut, so this checks the IPv6
  // transport, not the layout.
  escpos::Commands commands;
  queue_receipt(commands, representative_receipt(), 42);
  commands.full_cut();
  const Fd connection = listener.accept();
  EXPECT_EQ(read_until_closed(connection, 5s), std::string(*commands.queued()));
}

// The texts written as lines, the commands between them dropped. Text never starts with a
// command byte (the builder refuses control bytes), so the commands are what leads a chunk.
std::vector<std::string> written_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  // Each feed ends one line; whatever follows the last feed, such as the full cut, isn't a line.
  for (size_t at = bytes.find(kFeed); at != std::string_view::npos; at = bytes.find(kFeed)) {
    std::string_view chunk = bytes.substr(0, at);
    while (!chunk.empty() && chunk.front() == '\x1b') chunk.remove_prefix(chunk[1] == '@' ? 2 : 3);
    lines.emplace_back(chunk);
    bytes.remove_prefix(at + kFeed.size());
  }
  return lines;
}

// A queueing error comes back as a one-element list holding its message, so a failing case shows
// it in the comparison.
std::vector<std::string> receipt_lines(const Receipt& r, int64_t sale_id = 1) {
  escpos::Commands commands;
  queue_receipt(commands, r, sale_id);
  const auto queued = commands.queued();
  if (!queued) return {queued.error()};
  return written_lines(*queued);
}

// Each case lists every printed line; the final empty line is the extra feed before the cut.
TEST(ReceiptLayout, RowRules) {
  const std::string sep(32, '-');
  const auto receipt = [](ServiceType service, std::optional<TableNumber> table,
                          std::vector<OrderLine> lines, OrderTotals totals) {
    Receipt r;
    r.service_type = service;
    r.table_number = table;
    r.lines = std::move(lines);
    r.totals = totals;
    return r;
  };
  const struct {
    std::string_view name;
    Receipt receipt;
    std::vector<std::string> lines;
  } cases[] = {
      {"no discount, service, tax or tip: one Subtotal row; a line without modifiers is two",
       receipt(ServiceType::Takeaway, std::nullopt, {order_line("Tea", 1250, 1)},
               {.subtotal_cents = 1250, .total_cents = 1250}),
       {"QUORVANTA", "Receipt #1", "Takeaway", sep, "1 x Tea", "                         $12.50",
        sep, "Subtotal               $   12.50", "TOTAL                    $12.50", "Paid by: Cash",
        "Thank you!", ""}},
      {"no lines: the separators back to back, a zero subtotal still printed",
       receipt(ServiceType::Delivery, std::nullopt, {}, {}),
       {"QUORVANTA", "Receipt #1", "Delivery", sep, sep, "Subtotal               $    0.00",
        "TOTAL                    $0.00", "Paid by: Cash", "Thank you!", ""}},
      {"200 cents of discount print -2.00",
       receipt(ServiceType::DineIn, 3, {},
               {.subtotal_cents = 1000, .discount_cents = 200, .total_cents = 800}),
       {"QUORVANTA", "Receipt #1", "Dine in - Table 3", sep, sep,
        "Subtotal               $   10.00", "Discount               $   -2.00",
        "TOTAL                    $8.00", "Paid by: Cash", "Thank you!", ""}},
      {"a table prints whatever the service type",
       receipt(ServiceType::Takeaway, 4, {}, {}),
       {"QUORVANTA", "Receipt #1", "Takeaway - Table 4", sep, sep,
        "Subtotal               $    0.00", "TOTAL                    $0.00", "Paid by: Cash",
        "Thank you!", ""}},
      {"an amount too wide for 8 characters widens its row; long names are not cut",
       receipt(ServiceType::Takeaway, std::nullopt,
               {order_line("A very long item name that is wider than the paper", 100, 3,
                           "modifiers that are also far wider than thirty-two")},
               {.subtotal_cents = 12345678901, .tax_cents = -5, .total_cents = 12345678896}),
       {"QUORVANTA", "Receipt #1", "Takeaway", sep,
        "3 x A very long item name that is wider than the paper",
        "  > modifiers that are also far wider than thirty-two", "                         $3.00",
        sep, "Subtotal               $123456789.01", "Tax                    $   -0.05",
        "TOTAL                    $123456788.96", "Paid by: Cash", "Thank you!", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(receipt_lines(c.receipt), c.lines);
  }
}

// A name or a note typed with control characters costs those characters, not the receipt.
TEST(ReceiptLayout, EachControlCharacterOfANameOrANotePrintsAsASpace) {
  Receipt r;
  r.lines = {order_line("Soup\x1b\x07\tbowl\x7f", 500, 1, "no\nchilli\xC2\x85\xC2\x9F!")};
  const auto lines = receipt_lines(r);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[4], "1 x Soup   bowl ");
  EXPECT_EQ(lines[5], "  > no chilli  !");
}

TEST(ReceiptLayout, PaymentMethodsAndSaleIdAsLabelled) {
  Receipt r;
  r.payment_method = PaymentMethod::BankTransfer;
  const auto lines = receipt_lines(r, 9001);
  EXPECT_EQ(lines[1], "Receipt #9001");
  // The last three lines are the payment, the thanks and the empty feed line, so size − 3 is the
  // payment line.
  EXPECT_EQ(lines[lines.size() - 3], "Paid by: Bank transfer");
}

}  // namespace
