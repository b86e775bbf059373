#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/checkout.h"
#include "database/open_orders.h"
#include "killed_run.h"
#include "store/store_fixture.h"

namespace {

// The cart of the i-th sale: one to six different items. The tip records how many lines the
// sale must have, so that a sale missing some is seen.
CheckoutRequest nth_cart(int64_t i, int64_t cashier) {
  CheckoutRequest req{.active_order_id = std::nullopt,
                      .lines = {},
                      .totals = {},
                      .cashier_user_id = cashier,
                      .table_number = std::nullopt,
                      .service_type = ServiceType::Takeaway,
                      .payment_method = PaymentMethod::Cash};
  const int64_t n = 1 + i % 6;
  for (int64_t k = 0; k < n; ++k) {
    SaleItem line{.menu_item_id = 1 + (i + k) % 11,
                  .quantity = 1 + k % 3,
                  .unit_price_cents = 100 * (k + 1),
                  .modifiers = "no ice"};
    req.totals.subtotal_cents += line.quantity * line.unit_price_cents;
    req.lines.push_back(line);
  }
  req.totals.tip_cents = n;
  req.totals.total_cents = req.totals.subtotal_cents + n;
  return req;
}

Result<int64_t> hold_takeaway(const std::string& path, const CheckoutRequest& req) {
  OrderDraft d{.order_id = std::nullopt,
               .status = OrderStatus::Open,
               .service_type = ServiceType::Takeaway,
               .table_number = std::nullopt,
               .cashier_user_id = req.cashier_user_id,
               .lines = {},
               .totals = req.totals};
  for (const auto& s : req.lines) {
    OrderLine l;
    l.item.id = s.menu_item_id;
    l.item.name = "item";
    l.item.price_cents = s.unit_price_cents;
    l.quantity = static_cast<uint32_t>(s.quantity);
    d.lines.push_back(l);
  }
  QV_TRY(auto order, save_order(path, d));
  return order.id;
}

// New takeaway sales, new dine-in sales and held orders paid, until killed. Tells the parent
// through `ready` once the first sale is stored.
[[noreturn]] void checkout_until_killed(const std::string& path, int64_t cashier, int ready) {
  alarm(30);  // never outlives a parent that failed to kill it
  for (int64_t i = 0;; ++i) {
    CheckoutRequest req = nth_cart(i, cashier);
    if (i % 3 == 1) {
      auto held = hold_takeaway(path, req);
      if (!held) {
        std::fprintf(stderr, "hold: %s\n", held.error().c_str());
        _exit(2);
      }
      req.active_order_id = *held;
    } else if (i % 3 == 2) {
      req.service_type = ServiceType::DineIn;
      req.table_number = static_cast<TableNumber>(1 + i % 8);
    }
    if (auto sale = checkout(path, req); !sale) {
      std::fprintf(stderr, "checkout: %s\n", sale.error().c_str());
      _exit(1);
    }
    if (i == 0) {
      const char byte = 1;
      (void)!write(ready, &byte, 1);
      close(ready);
    }
  }
}

class CheckoutCrashTest : public StoreWithAccountsTest {
 protected:
  // Kills a child that is paying carts, at a moment drawn from rng or, with `mid_write`, once its
  // journal shows a write under way, so that some kills fall inside a transaction however fast
  // the machine; says whether the kill left an unfinished transaction behind.
  bool kill_a_checkout_loop(std::mt19937& rng, bool mid_write) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      checkout_until_killed(path_, staff_, fds[1]);
    }
    close(fds[1]);
    char byte = 0;
    const bool started = read(fds[0], &byte, 1) == 1;
    close(fds[0]);
    if (started && mid_write) {
      EXPECT_TRUE(killed_when(child, [&] { return journal_written(); }))
          << "the child ended by itself";
      return journal_written();
    }
    if (started) usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with status " << WEXITSTATUS(status);
    return journal_written();
  }

  bool journal_written() const {
    struct stat journal {};
    return stat((path_ + "-journal").c_str(), &journal) == 0 && journal.st_size > 0;
  }

  int64_t count(const std::string& sql) { return value<int64_t>(sql); }
};

}  // namespace

TEST_F(CheckoutCrashTest, KilledMidCheckoutLeavesOnlyWholeSales) {
  std::mt19937 rng(20261216);
  int unfinished = 0;
  int64_t sales = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (kill_a_checkout_loop(rng, round % 4 == 3)) ++unfinished;
    // Opening the file rolls back what the killed transaction left in its journal.
    EXPECT_EQ(value<std::string>("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales s WHERE tip_cents <> (SELECT COUNT(*) FROM "
                    "sale_items WHERE sale_id = s.id) OR subtotal_cents <> (SELECT "
                    "SUM(quantity * unit_price_cents) FROM sale_items WHERE sale_id = s.id)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales s LEFT JOIN orders o ON o.id = s.order_id WHERE "
                    "o.status IS NOT 'paid' OR (SELECT COUNT(*) FROM order_items WHERE order_id "
                    "= o.id) <> s.tip_cents"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders o WHERE status = 'paid' AND NOT EXISTS (SELECT "
                    "1 FROM sales WHERE order_id = o.id)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sale_items WHERE sale_id NOT IN (SELECT id FROM sales)"),
              0);
    const int64_t now = count("SELECT COUNT(*) FROM sales");
    EXPECT_GT(now, sales);  // every child stored its first sale before it was killed
    sales = now;
  }
  std::printf("%d of 24 kills interrupted a transaction; %lld sales stored\n", unfinished,
              static_cast<long long>(sales));
  EXPECT_GT(unfinished, 0);
}
