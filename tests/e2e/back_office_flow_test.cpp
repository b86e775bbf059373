/*
 * Drives the whole application from a sale on the register to the back office: it sells three
 * items, reads the day's report, exports it as CSV and reprints the receipt. Receipts go to a fake
 * printer on a local port whose worker thread stores each connection's bytes, and the test waits
 * on its job count. The exported file is read back by Python's csv module, run as a child process
 * through run, and records_of splits its printed output into fields, so the file is checked the
 * way an outside reader parses it.
 */
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "app/state.h"
#include "fresh_home.h"
#include "output/listener.h"
#include "qt_driving.h"
#include "running.h"

// Passed to posix_spawnp so Python runs with this process's environment.
extern char** environ;

namespace fs = std::filesystem;
using namespace qt_driving;
using namespace std::chrono_literals;

namespace {

// A receipt printer on 127.0.0.1: every connection's bytes, kept in arrival order.
class Printer {
 public:
  // The worker polls for a connection every 10 ms, so stop_ is checked often when none arrives.
  Printer() {
    worker_ = std::thread([this] {
      while (!stop_) {
        if (!listener_.has_pending_connection()) {
          std::this_thread::sleep_for(10ms);
          continue;
        }
        // Reads each connection until the peer closes it, at most 10 s; one left open is stored as
        // a fixed marker so that jobs still counts it.
        Fd connection = listener_.accept();
        auto bytes = read_until_closed(connection, 10s);
        std::lock_guard lock(mutex_);
        jobs_.push_back(bytes.value_or("<connection left open>"));
      }
    });
  }
  // The stop flag is only seen between connections, so join can wait for a read that is still in
  // progress.
  ~Printer() {
    stop_ = true;
    worker_.join();
  }
  bool ok() const { return listener_.ok(); }
  uint16_t port() const { return listener_.port(); }
  // Returns a copy taken under the lock, since the worker may append at any time.
  std::vector<std::string> jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
  }

 private:
  Listener listener_;
  std::atomic<bool> stop_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> jobs_;
  std::thread worker_;
};

class BackOfficeFlow : public PrinterHome<Printer> {};

// status stays -1 when the program could not be started or did not exit normally.
struct Exit {
  int status = -1;
  std::string output;
};

// Runs a program found on PATH with the given arguments; its standard output is returned.
Exit run(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end before reading, so the read loop ends when the child's output
  // is closed.
  close(out[1]);
  Exit result;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    result.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawned != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Reads the file with Python's csv module and prints one line per record, fields split by
// a unit separator, so that the test sees the records exactly as that reader parsed them.
constexpr const char* kReadCsv = R"(import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for record in csv.reader(f, strict=True):
        print('\x1f'.join(record))
)";

// A line without separators is one field, and an empty line is one empty field.
std::vector<std::vector<std::string>> records_of(const std::string& printed) {
  std::vector<std::vector<std::string>> records;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t sep; (sep = line.find('\x1f', start)) != std::string::npos; start = sep + 1)
      fields.push_back(line.substr(start, sep - start));
    fields.push_back(line.substr(start));
    records.push_back(std::move(fields));
  }
  return records;
}

}  // namespace

TEST_F(BackOfficeFlow, ASaleOnTheRegisterIsReportedExportedAndReprinted) {
  Running running(home_);
  QWidget* main = running.main;
  ASSERT_NE(main, nullptr);
  const App& app = running.state();
  const fs::path folder = data_folder(home_folder());
  // Waits until the application is idle and the condition holds, so each check sees the finished
  // result of the last press.
  auto idle_and = [&](auto done) { return pump_until([&] { return !app.busy && done(); }); };
  ASSERT_NO_FATAL_FAILURE(set_up_restaurant_printing_to(running, printer_.port()));

  // Two espressos and a croissant at the first table, paid in cash.
  press(main, "POS");
  ASSERT_TRUE(pump_until([&] { return button(main, "Espresso"); }));
  press(main, "Espresso");
  press(main, "Espresso");
  press(main, "Croissant");
  // The total of two espressos and a croissant must show before paying.
  ASSERT_TRUE(pump_until([&] { return label(main, "$8.20"); }));
  press(main, "Pay & close order");
  ASSERT_TRUE(idle_and([&] { return app.status == "Sale #1 complete — receipt printed"; }))
      << app.status;
  ASSERT_TRUE(pump_until([&] { return printer_.jobs().size() == 1; }));

  press(main, "Report");
  ASSERT_TRUE(idle_and([&] { return label(main, "#1"); })) << app.report_error.value_or("");
  EXPECT_TRUE(label(main, "Dine in · Table 1"));
  EXPECT_TRUE(label(main, "$8.20"));
  EXPECT_TRUE(label(main, "1 orders · 3 items · $8.20 average"));
  EXPECT_TRUE(button(main, "Refund"));
  // The report's timestamp of the sale is what the CSV's date column must hold.
  const std::string sold_at = app.report->recent_sales.at(0).created_at;

  press(main, "Export CSV");
  // The status ends with an ellipsis while the export is still running, so this waits for the
  // final text.
  ASSERT_TRUE(idle_and([&] { return app.export_status && !app.export_status->ends_with("…"); }));
  const std::string saved = "Export saved to ";
  ASSERT_TRUE(app.export_status->starts_with(saved)) << *app.export_status;
  EXPECT_TRUE(label(main, *app.export_status));
  // The saved file's path is the text after the prefix.
  const fs::path file = app.export_status->substr(saved.size());
  EXPECT_EQ(file.parent_path(), folder / "quorvanta-exports");
  EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(sales-\d+\.csv)")));

  Exit python = run({"python3", "-c", kReadCsv, file.string()});
  ASSERT_EQ(python.status, 0) << "python3 could not read " << file << ":\n" << python.output;
  // The CSV writes the service with a plain hyphen where the report label uses a middle dot.
  const std::vector<std::vector<std::string>> expected = {
      {"Sale", "Date", "Service", "Cashier", "Payment Method", "Total", "Refunded"},
      {"1", sold_at, "Dine in - Table 1", "Ann Vongsa", "Cash", "8.20", "0.00"}};
  EXPECT_EQ(records_of(python.output), expected);

  press(main, "Receipts");
  ASSERT_TRUE(idle_and([&] { return label(main, "Receipt #1"); }));
  press(main, "Reprint");
  ASSERT_TRUE(idle_and([&] { return app.status == "Receipt #1 reprinted"; }))
      << app.status << " / " << app.receipts_error.value_or("");
  ASSERT_TRUE(pump_until([&] { return printer_.jobs().size() == 2; }));
  // The second job is the reprint; the first was printed when the sale closed.
  const std::string reprint = printer_.jobs().at(1);
  EXPECT_TRUE(reprint.starts_with("\x1b@")) << reprint;
  for (const char* part : {"Receipt #1", "2 x Espresso", "1 x Croissant", "$8.20", "Paid by: Cash",
                           "Dine in - Table 1"})
    EXPECT_NE(reprint.find(part), std::string::npos) << part << " missing from " << reprint;
  // The reprint must begin and end with the printer's fixed byte sequences.
  EXPECT_TRUE(reprint.ends_with(std::string("\x1dVA\0", 4))) << "ends in the full cut";
  EXPECT_NE(printer_.jobs().at(0).find("Receipt #1"), std::string::npos) << "the sale's own print";
}
