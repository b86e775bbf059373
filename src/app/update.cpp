#include "app/update.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "app/auth/update_auth.h"
#include "app/menu/update_menu.h"
#include "app/message_areas.h"
#include "app/orders/update_orders.h"
#include "app/reports/update_reports.h"
#include "app/session/update_session.h"
#include "app/settings/update_settings.h"
#include "app/tables/update_tables.h"
#include "app/users/update_users.h"
#include "app/windows/update_windows.h"

namespace {

using Task = ui::Task<Message>;

// One handler per area, chosen by the area's message type.
Task handle(App& app, SessionMessage m) {
  return update_session(app, std::move(m));
}
Task handle(App& app, AuthMessage m) {
  return update_auth(app, std::move(m));
}
Task handle(App& app, UsersMessage m) {
  return update_users(app, std::move(m));
}
Task handle(App& app, ReportsMessage m) {
  return update_reports(app, std::move(m));
}
Task handle(App& app, SettingsMessage m) {
  return update_settings(app, std::move(m));
}
Task handle(App& app, MenuMessage m) {
  return update_menu(app, std::move(m));
}
Task handle(App& app, OrdersMessage m) {
  return update_orders(app, std::move(m));
}
Task handle(App& app, TablesMessage m) {
  return update_tables(app, std::move(m));
}
Task handle(App& app, WindowsMessage m) {
  return update_windows(app, std::move(m));
}

}  // namespace

// The only visit over the whole catalogue: each kind is rewrapped as its area's message, so a
// handler is never given another area's kind.
ui::Task<Message> update(App& app, Message message) {
  return std::visit(
      [&app]<class K>(K&& kind) {
        using Kind = std::remove_cvref_t<K>;
        return handle(app, AreaMessageOf<Kind>(std::in_place_type<Kind>, std::forward<K>(kind)));
      },
      std::move(message.as_variant()));
}
