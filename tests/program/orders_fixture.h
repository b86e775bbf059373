#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "database/access/statement.h"
#include "database/user_accounts.h"
#include "driver.h"

using M = Message;

// A discount and tip as typed into the cart or the split dialog, and the refusal they get.
struct TypedAmounts {
  const char* discount;
  const char* tip;
  const char* refused;
};
inline constexpr const char* kUnreadableAmounts =
    "Discount and tip must be valid positive amounts with up to 2 decimals";
inline constexpr const char* kAmountsAboveTheCeiling = "Discount and tip cannot exceed $100,000.00";

// A restaurant on a real file with the seeded menu, the administrator signed in, and the
// file read back with plain SQL.
inline const char* kPassword = "correct horse";

class OrdersTest : public TempFolderTest {
 protected:
  // Signed in as the administrator; receipts go to the printer given.
  Driver set_up_restaurant(std::optional<std::string> printer_host = std::nullopt,
                           uint16_t printer_port = 9100) const {
    Driver d = TempFolderTest::set_up_restaurant(kPassword);
    d.app().printer_host = std::move(printer_host);
    d.app().printer_port = printer_port;
    return d;
  }
  void add_staff(const std::string& username) {
    auto saved = save_user(db_path(), std::nullopt, "Staff " + username, username, kPassword,
                           UserRole::Staff, UserStatus::Active);
    ASSERT_TRUE(saved) << saved.error();
  }
  // A later start of the program, signed in as that user ("admin" is the administrator).
  Driver signed_in(const std::string& username, UserRole role) const {
    Driver d = start();
    d.send(M::AuthUsernameChanged{username});
    d.send(M::AuthPasswordChanged{kPassword});
    d.send(M::SignInSubmitted{});
    EXPECT_TRUE(d.app().current_user && d.app().current_user->role == role)
        << failure_text(d.app().auth_error);
    return d;
  }
  Driver signed_in_staff(const std::string& username) const {
    return signed_in(username, UserRole::Staff);
  }
  db::Connection open() const {
    auto c = db::connect(db_path());
    EXPECT_TRUE(c) << c.error();
    return std::move(*c);
  }
  static MenuItem item(const Driver& d, const std::string& name) {
    auto& items = const_cast<Driver&>(d).app().menu_items;
    auto it = std::ranges::find(items, name, &MenuItem::name);
    EXPECT_NE(it, items.end()) << name;
    return it == items.end() ? MenuItem{} : *it;
  }
  static void add(Driver& d, const std::string& name) { d.send(M::AddItemPressed{item(d, name)}); }

  int64_t count(const std::string& sql) {
    auto c = open();
    auto n = db::query_value<int64_t>(c, sql);
    EXPECT_TRUE(n) << n.error();
    return n.value_or(-1);
  }
  std::string text(const std::string& sql) {
    auto c = open();
    auto t = db::query_value<std::string>(c, sql);
    EXPECT_TRUE(t) << t.error();
    return t.value_or("");
  }

  // Whether the last messages handled were the print's result, then the tables' reload.
  static bool ended_with_print_then_tables(const Driver& d) {
    const auto& h = d.handled();
    if (h.size() < 2) return false;
    return std::holds_alternative<M::ReceiptPrinted>(h[h.size() - 2]) &&
           std::holds_alternative<M::TablesLoaded>(h.back());
  }

  // Nothing starts: only the one message was handled and nothing is busy.
  static void expect_refused(Driver& d, Message m, const std::string& status) {
    const size_t before = d.handled().size();
    d.send(std::move(m));
    EXPECT_EQ(d.handled().size(), before + 1);
    EXPECT_FALSE(d.app().busy);
    EXPECT_EQ(d.app().status, status);
  }
};
