#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "listener.h"
#include "models/sales.h"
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

// The send gives up at the timeout it was given, not at the default. What the receipt costs to
// lay out is kept small, so that all the default's lead over the given timeout is room for a
// loaded machine.
TEST(PrintFailure, APrinterThatNeverReadsEndsWithinTheTimeoutAndIsHungUpOn) {
  Listener listener({.receive_buffer = 4096});
  ASSERT_TRUE(listener.ok());
  // Far more than the system's largest send and receive buffers together, in a few long lines.
  Receipt big;
  const std::string name(size_t{4} << 20, 'n');
  big.lines.assign(3, order_line(name, 100, 1));
  constexpr auto timeout = 300ms;
  static_assert(timeout < escpos::kDefaultTimeout);
  const auto start = std::chrono::steady_clock::now();
  const auto result = print_receipt(big, "127.0.0.1", listener.port(), 1, timeout);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "IO error: the printer did not take the receipt within 0.3 seconds");
  EXPECT_GE(took, timeout);
  EXPECT_LT(took, escpos::kDefaultTimeout) << "the default, not the given timeout, bounds the send";

  const Fd connection = listener.accept();
  ASSERT_TRUE(connection.valid());
  const auto received = read_until_closed(connection, 5s);
  ASSERT_TRUE(received) << "the connection was left open";
  EXPECT_LT(received->size(), big.lines.size() * name.size()) << "the receipt was not sent whole";
}

// The system's own text for it, "Resource temporarily unavailable", says nothing of a printer.
TEST(PrintFailure, ASendOutOfTimeSaysThePrinterDidNotTakeTheReceiptInTime) {
  const struct {
    std::chrono::milliseconds timeout;
    const char* waited;
  } cases[] = {
      {escpos::kDefaultTimeout, "5 seconds"},
      {1s, "1 second"},
      {300ms, "0.3 seconds"},
      {1250ms, "1.25 seconds"},
      {7ms, "0.007 seconds"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escpos::send_timeout_error(c.timeout),
              std::string("IO error: the printer did not take the receipt within ") + c.waited);
}

// Whether the time runs out partway through a send or before a send can hand over a byte: the
// first send fills the buffers, a later one finds no room at all.
TEST(PrintFailure, EverySendThatRunsOutOfTimeSaysSo) {
  Listener listener({.receive_buffer = 4096});
  ASSERT_TRUE(listener.ok());
  auto connection = escpos::Connection::open("127.0.0.1", listener.port(), 200ms);
  ASSERT_TRUE(connection) << connection.error();
  const std::string more_than_the_buffers(size_t{16} << 20, 'x');
  for (int send = 1; send <= 3; ++send) {
    const Status sent = connection->send_all(more_than_the_buffers);
    ASSERT_FALSE(sent) << "send " << send;
    EXPECT_EQ(sent.error(), "IO error: the printer did not take the receipt within 0.2 seconds")
        << "send " << send;
  }
}

TEST(PrintFailure, APrinterThatHangsUpMidReceiptGivesTheSystemsText) {
  Listener listener({.receive_buffer = 4096});
  ASSERT_TRUE(listener.ok());
  // Hung up with a reset once the first bytes of the receipt have arrived, so while the rest,
  // far more than the buffers hold, is still being sent.
  ssize_t first_read = -1;
  std::thread printer([&] {
    const Fd connection = listener.accept();
    pollfd readable{connection.get(), POLLIN, 0};
    char first[1024];
    if (::poll(&readable, 1, 5000) == 1)
      first_read = ::recv(connection.get(), first, sizeof first, 0);
    const linger reset{1, 0};
    ::setsockopt(connection.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  });
  Receipt big;
  big.lines.assign(60000, order_line(std::string(150, 'n'), 100, 1));
  const auto result = print_receipt(big, "127.0.0.1", listener.port(), 1, 5s);
  printer.join();
  EXPECT_GT(first_read, 0) << "the printer hung up before any of the receipt arrived";
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error() == "IO error: " + system_text(ECONNRESET) ||
              result.error() == "IO error: " + system_text(EPIPE))
      << result.error();
}

// A printer that closes its end the ordinary way (a FIN, with nothing left unread) answers what
// is sent after with a reset: the send fails with the system's text and the program goes on.
TEST(PrintFailure, APrinterThatClosesNormallyGivesABrokenPipeAndNoSignal) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  auto connection = escpos::Connection::open("127.0.0.1", listener.port());
  ASSERT_TRUE(connection) << connection.error();
  ASSERT_TRUE(listener.accept().valid());  // accepted and closed at once
  // Far more than the socket buffers hold, so that a send is still under way when the reset
  // arrives.
  const Status sent = connection->send_all(std::string(size_t{16} << 20, 'x'));
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error(), "IO error: " + system_text(EPIPE));
}

// The builder never sends a control character: each would be a command of its own.
TEST(PrintFailure, TextTheBuilderRefusesSendsNothing) {
  Listener listener;
  ASSERT_TRUE(listener.ok());
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"cut here \x1d\x56\x41", "Input error: control character U+001D cannot be printed"},
      {"line\nfeed", "Input error: control character U+000A cannot be printed"},
      {std::string("nul\0", 4), "Input error: control character U+0000 cannot be printed"},
      {"del\x7f", "Input error: control character U+007F cannot be printed"},
      {"next line \xC2\x85", "Input error: control character U+0085 cannot be printed"},
      {"\xC2\x80 and \xC2\x9F", "Input error: control character U+0080 cannot be printed"},
      {"\xff\xfe", "Input error: text is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    {
      auto connection = escpos::Connection::open("127.0.0.1", listener.port());
      ASSERT_TRUE(connection) << connection.error();
      escpos::Commands commands;
      commands.write_line("fine").write_line(c.text).write_line("fine again");
      const Status sent = commands.cut(*connection);
      ASSERT_FALSE(sent);
      EXPECT_EQ(sent.error(), c.error);
    }
    const Fd printer = listener.accept();
    EXPECT_EQ(read_until_closed(printer, 5s), "");
  }
}

}  // namespace
