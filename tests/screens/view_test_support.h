/*
 * Shared helpers for the screen view tests: builders for an idle App, a signed-in user, and sample
 * menu, order, sale and shift records, plus lookups into a rendered View. Each lookup records a
 * gtest failure when nothing matches and then returns a blank element, so the test keeps running
 * and its later checks fail on that blank instead of dereferencing an empty optional.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/message.h"
#include "app/state.h"
#include "ui/query.h"

using View = ui::Element<Message>;

inline App test_app() {
  StartupSettings startup;
  startup.db_path = "/tmp/unused.db";
  // Starts from initial_app and then clears busy, so controls are drawn as acting unless a test
  // sets busy.
  App app = initial_app(startup);
  app.busy = false;
  return app;
}

inline User test_user(UserRole role) {
  User user;
  user.id = 1;
  user.name = "Ann";
  user.username = "ann";
  user.role = role;
  return user;
}

inline MenuItem test_item(int64_t id, std::string name, std::string category, int64_t cents = 100,
                          MenuItemStatus status = MenuItemStatus::Active) {
  // category_id is fixed at 1 whatever category name is passed.
  return MenuItem{.id = id,
                  .name = std::move(name),
                  .category_id = 1,
                  .category = std::move(category),
                  .price_cents = cents,
                  .status = status};
}

inline Order test_order(int64_t id, OrderStatus status, std::optional<TableNumber> table,
                        std::vector<OrderLine> lines, ServiceType service = ServiceType::DineIn) {
  Order o;
  o.id = id;
  o.status = status;
  o.service_type = service;
  o.table_number = table;
  o.lines = std::move(lines);
  return o;
}

inline RecentSale test_recent_sale(int64_t id, int64_t total, int64_t refunded = 0) {
  RecentSale s;
  s.id = id;
  s.total_cents = total;
  s.refunded_cents = refunded;
  // The service type, cashier and payment method are stored as display strings, not as enum
  // values.
  s.service_type = "Takeaway";
  s.cashier = "Ann";
  s.payment_method = "Cash";
  s.created_at = "2024-05-01 12:30:45";
  return s;
}

inline ShiftRecord test_shift(int64_t id) {
  ShiftRecord s;
  s.id = id;
  s.cashier = "Ann";
  s.opened_at = "2024-05-01 08:00:00";
  return s;
}

// Signed in as `role` on `screen`, idle.
inline App signed_in_app(UserRole role, Screen screen = Screen::Pos) {
  App app = test_app();
  app.auth_mode = AuthMode::SignedIn;
  app.current_user = test_user(role);
  app.screen = screen;
  return app;
}

// The text node showing exactly `t`; fails the test when there is none.
inline View text_node(const View& root, std::string_view t) {
  auto found = ui::find_by_text(root, t);
  EXPECT_TRUE(found.has_value()) << "no text \"" << t << "\"";
  // On a miss, an empty text is returned so that callers can still call node() or content() on the
  // result.
  return found ? *found : ui::text<Message>("");
}

inline View button_node(const View& root, std::string_view label) {
  auto found = ui::find_button(root, label);
  EXPECT_TRUE(found.has_value()) << "no button \"" << label << "\"";
  return found ? *found : ui::button<Message>("");
}

inline View input_node(const View& root, std::string_view placeholder) {
  auto found = ui::find_by_placeholder(root, placeholder);
  EXPECT_TRUE(found.has_value()) << "no input \"" << placeholder << "\"";
  return found ? *found : ui::text_input<Message>("", "");
}

// The labels of the buttons, in drawing order.
inline std::vector<std::string> button_labels(const View& root) {
  std::vector<std::string> out;
  for (const View& b : ui::find_all_by_kind(root, ui::Kind::Button)) {
    auto t = ui::texts(b);
    // A button without text still adds an empty string, so the indices stay aligned with the order
    // of find_all_by_kind.
    out.push_back(t.empty() ? "" : t.front());
  }
  return out;
}

inline bool contains(const std::vector<std::string>& texts, std::string_view t) {
  // Matches on whole-string equality only; a label that merely contains t does not count.
  for (const auto& s : texts)
    if (s == t) return true;
  return false;
}
