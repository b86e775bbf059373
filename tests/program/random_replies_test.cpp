#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "orders_fixture.h"

// Random runs of the register, the back office and the settings with every reply held back and
// delivered at random, the state checked after each step.
namespace {

class RandomRepliesTest : public OrdersTest {
 protected:
  struct Run {
    uint32_t seed = 0;
    int steps = 400;
    std::optional<int> drop_at;  // the step at which one waiting reply is lost on purpose
  };

  // What went wrong, step by step; empty when every rule held throughout.
  std::vector<std::string> run(const Run& r) {
    Driver d = set_up_restaurant();
    d.hold_replies();
    rng_.seed(r.seed);
    carts_ = 0;
    std::vector<std::string> broken;
    bool dropped = false;
    for (int step = 0; step < r.steps; ++step) {
      act(d);
      for (size_t n = pick(5); n > 0 && d.held() > 0; --n) d.deliver(pick(d.held()));
      if (r.drop_at && step >= *r.drop_at && d.held() > 0 && !dropped) {
        d.drop(pick(d.held()));
        dropped = true;
      }
      for (const std::string& b : broken_rules(d))
        broken.push_back(fmt::format("step {}: {}", step, b));
    }
    d.deliver_all();
    for (const std::string& b : broken_rules(d)) broken.push_back("at the end: " + b);
    return broken;
  }

 private:
  // mt19937's numbers are the same everywhere, unlike the standard distributions'.
  size_t pick(size_t n) { return n == 0 ? 0 : rng_() % n; }
  template <class T>
  const T* any_of(const std::vector<T>& list) {
    return list.empty() ? nullptr : &list[pick(list.size())];
  }
  std::optional<int64_t> any_order(const Driver& d) {
    const Order* o = any_of(const_cast<Driver&>(d).app().open_orders);
    return o ? std::optional<int64_t>(o->id) : std::nullopt;
  }
  TableNumber any_table(const Driver& d) {
    const DiningTable* t = any_of(const_cast<Driver&>(d).app().tables);
    return t ? t->number : TableNumber{1};
  }

  // A new draft's first line carries a mark of its own, so the file tells which cart a sale
  // came from.
  void add_item(Driver& d) {
    std::vector<MenuItem> active;
    for (const MenuItem& m : d.app().menu_items)
      if (m.status == MenuItemStatus::Active) active.push_back(m);
    if (active.empty()) return;
    const bool new_draft = d.app().cart.empty() && !d.app().active_order_id;
    d.send(M::AddItemPressed{active[pick(active.size())]});
    if (!new_draft || d.app().cart.empty()) return;
    d.send(M::ModifyLinePressed{0});
    d.send(M::ModifiersChanged{fmt::format("cart {}", ++carts_)});
    d.send(M::ModifiersSaved{});
  }

  void act(Driver& d) {
    App& a = d.app();
    if (a.auth_mode != AuthMode::SignedIn) {
      d.send(M::AuthUsernameChanged{"admin"});
      d.send(M::AuthPasswordChanged{kPassword});
      d.send(M::SignInSubmitted{});
      return;
    }
    const std::vector<std::function<void()>> actions = {
        [&] { add_item(d); },
        [&] { add_item(d); },
        [&] { d.send(M::DecrementLinePressed{pick(a.cart.size() + 1)}); },
        [&] { d.send(M::RemoveLinePressed{pick(a.cart.size() + 1)}); },
        [&] {
          d.send(M::ServiceTypeSelected{pick(2) ? ServiceType::DineIn : ServiceType::Takeaway});
        },
        [&] { d.send(M::TableSelected{any_table(d)}); },
        [&] { d.send(M::PayPressed{}); },
        [&] { d.press(ui::Key::Enter); },
        [&] { d.send(M::HoldOrderPressed{}); },
        [&] { d.send(M::SendToKitchenPressed{}); },
        [&] {
          if (auto id = any_order(d)) d.send(M::ResumeOrderPressed{*id});
        },
        [&] {
          if (pick(3) == 0) d.send(M::ClearOrVoidPressed{});
        },
        [&] {
          if (auto id = any_order(d)) {
            d.send(M::VoidOrderPressed{*id});
            d.send(M::VoidReasonChanged{"guest left"});
            d.send(M::VoidConfirmed{});
          }
        },
        [&] {
          const OrderStatus next[] = {OrderStatus::SentToKitchen, OrderStatus::Ready,
                                      OrderStatus::Billing};
          if (auto id = any_order(d)) d.send(M::SetOrderStatusPressed{*id, next[pick(3)]});
        },
        [&] {
          auto source = any_order(d), target = any_order(d);
          if (source && target && source != target) d.send(M::MergeIntoPressed{*source, *target});
        },
        [&] {
          if (auto id = any_order(d)) d.send(M::MoveToTableSelected{*id, any_table(d)});
        },
        [&] {
          d.send(M::SplitBillPressed{});
          d.send(M::SplitQuantityChanged{pick(a.cart.size()), 1});
          d.send(M::SplitChargePressed{});
        },
        [&] {
          const Screen screens[] = {Screen::Pos,      Screen::Menu,   Screen::Users,
                                    Screen::Report,   Screen::Tables, Screen::Settings,
                                    Screen::Receipts, Screen::Shifts};
          d.send(M::ScreenSelected{screens[pick(8)]});
        },
        [&] { d.send(M::ReportRefreshPressed{}); },
        [&] {
          if (!a.report) return;
          if (const RecentSale* s = any_of(a.report->recent_sales)) {
            d.send(M::RefundPressed{s->id, s->total_cents, s->refunded_cents});
            d.send(M::RefundAmountChanged{"0.50"});
            d.send(M::RefundReasonChanged{"cold"});
            d.send(M::RefundConfirmed{});
          }
        },
        [&] {
          d.send(M::NewTablePressed{});
          d.send(M::TableNumberChanged{std::to_string(1 + pick(30))});
          d.send(M::TableFormSubmitted{});
        },
        [&] {
          d.send(M::TaxRateChanged{pick(2) ? "7.50" : "0.00"});
          d.send(M::FinancialSettingsSubmitted{});
        },
        [&] { d.send(M::GeneralSettingsSubmitted{}); },
        [&] {
          d.send(M::OpeningFloatChanged{"20.00"});
          d.send(M::OpenShiftPressed{});
        },
        [&] { d.send(M::CloseShiftPressed{}); },
        [&] {
          if (pick(4) != 0) return;  // a password is costly to hash
          d.send(M::NewUserPressed{});
          const std::string name = fmt::format("staff{}", pick(1000));
          d.send(M::UserFormNameChanged{name});
          d.send(M::UserFormUsernameChanged{name});
          d.send(M::UserFormPasswordChanged{kPassword});
          d.send(M::UserFormSubmitted{});
        },
        [&] {
          if (pick(4) == 0) d.send(M::SignOutPressed{});
        },
    };
    actions[pick(actions.size())]();
  }

  std::vector<std::string> broken_rules(Driver& d) {
    std::vector<std::string> broken;
    const App& a = d.app();
    for (const Order& o : a.open_orders) {
      const std::string status = text(fmt::format("SELECT status FROM orders WHERE id = {}", o.id));
      if (status == "paid" || status == "cancelled")
        broken.push_back(fmt::format("order #{} is {} but listed as open", o.id, status));
      for (const OrderLine& l : o.lines)
        if (l.quantity < 1) broken.push_back(fmt::format("order #{} has a line of 0", o.id));
    }
    for (const OrderLine& l : a.cart)
      if (l.quantity < 1) broken.push_back("the cart has a line of 0");
    // A split pays part of an order; every other sale pays one cart, and only once.
    const std::string full_sales =
        "SELECT id, order_id FROM sales WHERE id NOT IN (SELECT CAST(substr(details, 13) AS "
        "INTEGER) FROM audit_log WHERE action = 'split_checkout')";
    if (int64_t n = count("SELECT count(*) FROM (SELECT order_id FROM (" + full_sales +
                          ") GROUP BY order_id HAVING count(*) > 1)"))
      broken.push_back(fmt::format("{} orders paid twice", n));
    if (int64_t n =
            count("SELECT count(*) FROM (SELECT i.modifiers FROM sale_items i JOIN (" + full_sales +
                  ") s ON s.id = i.sale_id WHERE i.modifiers LIKE 'cart %' GROUP BY "
                  "i.modifiers HAVING count(DISTINCT s.id) > 1)"))
      broken.push_back(fmt::format("{} carts paid twice", n));
    if (d.held_waited_for() == 0 && a.busy) broken.push_back("busy with every task answered");
    if (d.held_waited_for() > 0 && !a.busy) broken.push_back("idle while a task runs");
    return broken;
  }

  std::mt19937 rng_;
  int carts_ = 0;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class RandomSeeds : public RandomRepliesTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RandomSeeds, EveryRuleHoldsWhateverOrderTheRepliesComeIn) {
  const std::vector<std::string> broken =
      run({.seed = GetParam(), .steps = 400, .drop_at = std::nullopt});
  EXPECT_TRUE(broken.empty()) << joined(broken);
}
INSTANTIATE_TEST_SUITE_P(RandomRepliesTest, RandomSeeds, ::testing::Values(1u, 2u, 3u, 4u));

// The rules can fail: a reply that never comes keeps the register busy.
TEST_F(RandomRepliesTest, AReplyLostOnPurposeIsCaught) {
  const std::vector<std::string> broken = run({.seed = 1, .steps = 60, .drop_at = 20});
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken.back(), "at the end: busy with every task answered");
}

}  // namespace
