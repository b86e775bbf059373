#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "listener.h"
#include "printer/receipt.h"
#include "sample_receipts.h"

namespace {

using namespace std::chrono_literals;

std::string system_text(int error) {
  return std::error_code(error, std::system_category()).message();
}

Receipt small_receipt() {
  Receipt r;
  r.lines = {order_line("Tea", 500, 1)};
  r.totals = {.subtotal_cents = 500, .total_cents = 500};
  return r;
}

TEST(PrintFailure, NoHostSaysSoAndConnectsNowhere) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  const auto result = print_receipt(small_receipt(), std::nullopt, listener.port(), 1);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "not configured (set POS_PRINTER_HOST); sale remains safely stored");
  EXPECT_FALSE(listener.has_pending_connection());
}

TEST(PrintFailure, AnythingButAnAddressLiteralIsRefusedWithoutAConnectAttempt) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  // Each would reach the listener if it were looked up or read leniently.
  for (const char* host : {"localhost", "127.1", "0x7f.0.0.1", "127.0.0.01", " 127.0.0.1",
                           "127.0.0.1 ", "[::1]", "::1%lo", ""}) {
    SCOPED_TRACE(host);
    const auto result = print_receipt(small_receipt(), std::string(host), listener.port(), 1);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "IO error: invalid IP address syntax");
  }
  const std::string with_nul("127.0.0.1\0junk", 14);
  EXPECT_EQ(print_receipt(small_receipt(), with_nul, listener.port(), 1).error(),
            "IO error: invalid IP address syntax");
  EXPECT_FALSE(listener.has_pending_connection());
}

TEST(PrintFailure, AClosedPortGivesTheSystemsRefusal) {
  // Bound but not listening: the port stays ours, and a connect to it is refused.
  Listener bound_only({.listen = false});
  ASSERT_TRUE(bound_only.ok());
  const auto result = print_receipt(small_receipt(), "127.0.0.1", bound_only.port(), 1);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "IO error: " + system_text(ECONNREFUSED));
}

TEST(PrintFailure, AConnectThatIsNeverAnsweredEndsAtTheTimeout) {
  // With its accept queue full the listener drops further connection requests unanswered.
  Listener listener({.backlog = 0});
  ASSERT_TRUE(listener.ok());
  std::vector<escpos::Connection> queued;
  for (int i = 0; i < 4; ++i) {
    auto c = escpos::Connection::open("127.0.0.1", listener.port(), 200ms);
    if (!c) break;
    queued.push_back(std::move(*c));
  }
  ASSERT_FALSE(queued.empty());
  const auto start = std::chrono::steady_clock::now();
  const auto result = print_receipt(small_receipt(), "127.0.0.1", listener.port(), 1, 300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "IO error: " + system_text(ETIMEDOUT));
  EXPECT_GE(took, 290ms);
  EXPECT_LT(took, 3s);
}

TEST(PrintFailure, APrinterThatNeverReadsEndsWithinTheTimeoutAndIsHungUpOn) {
  Listener listener({.receive_buffer = 4096});
  ASSERT_TRUE(listener.ok());
  // Far more than the system's largest send and receive buffers together.
  Receipt big;
  const std::string name(150, 'n');
  big.lines.assign(60000, order_line(name, 100, 1));
  const auto start = std::chrono::steady_clock::now();
  const auto result = print_receipt(big, "127.0.0.1", listener.port(), 1, 300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("IO error: ")) << result.error();
  EXPECT_LT(took, 5s) << "the short timeout, not the default, bounds the send";

  const Fd connection = listener.accept();
  ASSERT_TRUE(connection.valid());
  const auto received = read_until_closed(connection, 5s);
  ASSERT_TRUE(received) << "the connection was left open";
  EXPECT_LT(received->size(), 60000 * name.size()) << "the receipt was not sent whole";
}

TEST(PrintFailure, APrinterThatHangsUpMidReceiptGivesTheSystemsText) {
  Listener listener({.receive_buffer = 4096});
  ASSERT_TRUE(listener.ok());
  // Hung up with a reset while the receipt is still being sent.
  std::thread printer([&] {
    const Fd connection = listener.accept();
    std::this_thread::sleep_for(100ms);
    const linger reset{1, 0};
    ::setsockopt(connection.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  });
  Receipt big;
  big.lines.assign(60000, order_line(std::string(150, 'n'), 100, 1));
  const auto result = print_receipt(big, "127.0.0.1", listener.port(), 1, 5s);
  printer.join();
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error() == "IO error: " + system_text(ECONNRESET) ||
              result.error() == "IO error: " + system_text(EPIPE))
      << result.error();
}

TEST(PrintFailure, RefusedTextSendsNothing) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  for (const std::string modifiers : {"cut here \x1d\x56\x41", "line\nfeed", "\xff\xfe"}) {
    SCOPED_TRACE(modifiers);
    Receipt r = small_receipt();
    r.lines[0].modifiers = modifiers;
    const auto result = print_receipt(r, "127.0.0.1", listener.port(), 1);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("Input error: ")) << result.error();
    const Fd connection = listener.accept();
    EXPECT_EQ(read_until_closed(connection, 5s), "");
  }
}

}  // namespace
