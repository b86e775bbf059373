#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "database/dining_tables.h"
#include "database/open_orders.h"
#include "database/receipts.h"
#include "database/refunds.h"
#include "database/settings.h"
#include "database/shifts.h"
#include "models/dining_table.h"
#include "models/shifts.h"
#include "store/busy_waits.h"
#include "store/open_orders_fixture.h"

namespace {

// Another program, or another of our own tasks, holds the write lock for a moment: every
// operation that writes waits for it, as a checkout does, instead of failing at once with
// "database is locked" when it goes from reading to writing.
class WriteLockTest : public OpenOrdersTest {
 protected:
  // Runs the operation while a second connection holds the write lock, let go once the
  // operation waits for it.
  std::string while_locked(const std::function<std::string()>& operation) {
    BusyWaits waits;
    auto locker = open();
    EXPECT_TRUE(db::execute(locker, "BEGIN IMMEDIATE"));
    std::atomic<bool> done = false;
    std::thread release([&] {
      waits.wait_for_a_waiter([&] { return done.load(); });
      (void)db::execute(locker, "COMMIT");
    });
    std::string error = operation();
    done = true;
    release.join();
    if (waits.sleeps() == 0 && error.empty()) return "ran without waiting";
    return error;
  }
};

template <class T>
std::string outcome(const Result<T>& r) {
  return r ? std::string() : r.error();
}

TEST_F(WriteLockTest, EveryWritingOperationWaitsForTheLockInsteadOfFailing) {
  const int64_t sale = add_sale({.total_cents = 1000, .cashier_user_id = staff_});
  ASSERT_TRUE(open_shift(path_, staff_, 5000));
  OrderLine espresso;
  espresso.item = {.id = 1,
                   .name = "Espresso",
                   .category_id = 1,
                   .category = "Coffee",
                   .price_cents = 250,
                   .status = MenuItemStatus::Active};
  OrderDraft takeaway;
  takeaway.service_type = ServiceType::Takeaway;
  takeaway.cashier_user_id = staff_;
  takeaway.lines = {espresso};
  takeaway.totals = {.subtotal_cents = 250, .total_cents = 250};
  TableInput table;
  table.number = 42;
  table.seats = 4;

  const std::vector<std::pair<std::string, std::function<std::string()>>> cases = {
      {"hold an order", [&] { return outcome(save_order(path_, takeaway)); }},
      {"add a table", [&] { return outcome(save_table(path_, table)); }},
      {"save the general settings",
       [&] { return outcome(save_general_settings(path_, "Cafe", "", "", 9100).result); }},
      {"refund",
       [&] {
         return outcome(record_refund(path_, sale, 100, PaymentMethod::Cash, "cold", admin_));
       }},
      {"close a shift", [&] { return outcome(close_shift(path_, staff_, 5000)); }},
      {"reprint", [&] { return outcome(prepare_reprint(path_, sale, admin_)); }},
  };
  for (const auto& [name, operation] : cases) EXPECT_EQ(while_locked(operation), "") << name;
}

}  // namespace
