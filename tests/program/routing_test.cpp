#include <gtest/gtest.h>

#include <type_traits>

#include "app/auth/update_auth.h"
#include "app/update.h"
#include "app/users/update_users.h"
#include "driver.h"

namespace {

using M = Message;

// Failed loads clear the busy flag and leave the lists they would have replaced.
TEST(ResultErrors, GoToTheirAreasErrorLine) {
  App app;
  app.users = {User{.id = 1, .name = "Noy", .username = "noy"}};
  app.open_orders = {Order{}};
  app.tables = {DiningTable{}};
  const App before = app;

  update(app, M::UsersLoaded{fail("disk I/O error")});
  EXPECT_EQ(app.user_form.error, "disk I/O error");
  EXPECT_FALSE(app.busy);

  app.busy = true;
  ui::Task<Message> reload = update(app, M::OpenOrdersLoaded{fail("locked")});
  EXPECT_EQ(app.status, "Order error: locked");
  EXPECT_TRUE(app.busy);  // the tables reload follows either way
  EXPECT_FALSE(reload.is_none());

  update(app, M::TablesLoaded{fail("gone")});
  EXPECT_EQ(app.status, "Table error: gone");
  EXPECT_FALSE(app.busy);
  EXPECT_EQ(app.users, before.users);
  EXPECT_EQ(app.open_orders, before.open_orders);
  EXPECT_EQ(app.tables, before.tables);
}

// A handler takes only its own area's messages: another area's kind does not even convert.
static_assert(std::is_invocable_v<decltype(&update_auth), App&, M::SignInSubmitted>);
static_assert(!std::is_invocable_v<decltype(&update_auth), App&, M::UsersLoaded>);
static_assert(std::is_invocable_v<decltype(&update_users), App&, M::UsersLoaded>);
static_assert(!std::is_invocable_v<decltype(&update_users), App&, M::SignInSubmitted>);

}  // namespace
