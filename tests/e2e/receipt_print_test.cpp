/*
 * Checks that printing a receipt to a listener with a small receive buffer keeps the main thread's
 * event loop running. A minimal ui::qt::Program starts the print task on PayPressed and stores the
 * ReceiptPrinted answer. Meanwhile a 10 ms QTimer counts its ticks while no answer has arrived,
 * and checks that it fires on the main thread. The print must end in an "IO error: " result for
 * sale 17.
 */
#include <chrono>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTimer>

#include "app/message.h"
#include "app/orders/order_tasks.h"
#include "application.h"
#include "output/listener.h"
#include "output/sample_receipts.h"
#include "ui/qt/program.h"
#include "ui/ui.h"

namespace {

using namespace std::chrono_literals;

// The program's whole state: what to print, where, and the answer once it comes.
struct Printing {
  Receipt receipt;
  uint16_t port = 0;
  std::optional<Message::ReceiptPrinted> printed;
};

// Only what the print needs: the pay handler's follow-up, started from a message, and its answer.
ui::Task<Message> update(Printing& s, Message m) {
  if (std::holds_alternative<Message::PayPressed>(m))
    return print_sale_receipt_task(s.receipt, "127.0.0.1", s.port, 17, 1500ms);
  // Storing the answer ends the wait loop below.
  if (auto* p = std::get_if<Message::ReceiptPrinted>(&m)) s.printed = *p;
  return ui::Task<Message>::none();
}

TEST(ReceiptPrint, TheMainThreadKeepsHandlingEventsWhileAPrinterNeverReads) {
  application();
  Listener listener({.receive_buffer = 4096});
  ASSERT_TRUE(listener.ok());
  Printing state;
  state.port = listener.port();
  // 60000 lines of 150-character names: far more bytes than the 4096-byte receive buffer can hold.
  state.receipt.lines.assign(60000, order_line(std::string(150, 'n'), 100, 1));

  ui::qt::Program<Printing, Message> program(
      std::move(state), update,
      [](const Printing&, ui::WindowId) { return ui::column<Message>({}); },
      [](const Printing&, ui::WindowId) { return std::string("Printing"); },
      [](const Printing&) { return ui::Subscription<Message>::none(); });

  int ticks_while_pending = 0;
  bool off_main_thread = false;
  QTimer timer;
  // The timer is only serviced while the main loop handles events. A print that blocked that loop
  // would leave the count near zero.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) off_main_thread = true;
    if (!program.state().printed) ++ticks_while_pending;
  });
  timer.start(10);

  program.send(Message::PayPressed{});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!program.state().printed && std::chrono::steady_clock::now() < deadline)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  timer.stop();

  ASSERT_TRUE(program.state().printed);
  EXPECT_EQ(program.state().printed->sale_id, 17);
  ASSERT_FALSE(program.state().printed->result);
  EXPECT_TRUE(program.state().printed->result.error().starts_with("IO error: "));
  // 20 ticks at 10 ms apart means at least about 200 ms of event handling happened while the print
  // was pending.
  EXPECT_GE(ticks_while_pending, 20) << "the timer stalled while the print ran";
  EXPECT_FALSE(off_main_thread);
}

}  // namespace
