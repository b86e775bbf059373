#include "app/update.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/auth/update_auth.h"
#include "app/menu/update_menu.h"
#include "app/message.h"
#include "app/message_areas.h"
#include "app/orders/update_orders.h"
#include "app/receipts/update_receipts.h"
#include "app/report/update_report.h"
#include "app/session/update_session.h"
#include "app/settings/update_settings.h"
#include "app/shifts/update_shifts.h"
#include "app/tables/update_tables.h"
#include "app/users/update_users.h"
#include "app/windows/update_windows.h"

namespace {

using Task = ui::Task<Message>;

// A handler's parameter type names the area it serves; the router holds one per area, so a kind
// whose area has no handler does not compile.
template <class Area>
struct Route {
  Task (*handler)(App&, Area);
  Task operator()(App& app, Area m) const { return handler(app, std::move(m)); }
};

template <class... Routes>
struct Router : Routes... {
  using Routes::operator()...;
};
template <class... Routes>
Router(Routes...) -> Router<Routes...>;

constexpr Router kRouter{Route{&update_session},  Route{&update_auth},     Route{&update_users},
                         Route{&update_report},   Route{&update_receipts}, Route{&update_shifts},
                         Route{&update_settings}, Route{&update_menu},     Route{&update_orders},
                         Route{&update_tables},   Route{&update_windows}};

}  // namespace

// The only visit over the whole catalogue: each kind is rewrapped as its area's message, so a
// handler is never given another area's kind. `busy` follows the count of tasks in flight: a
// reply settles one and each job started adds one, so no reply ends another task's work. Work
// started in the background is not counted, and neither is its reply.
ui::Task<Message> update(App& app, Message message) {
  const bool reply = ends_busy_work(message);
  if (reply) {
    if (app.tasks_in_flight > 0) --app.tasks_in_flight;
    app.busy = app.tasks_in_flight > 0;
  }
  Task task = std::visit(
      [&app]<class K>(K&& kind) {
        using Kind = std::remove_cvref_t<K>;
        return kRouter(app, AreaMessageOf<Kind>(std::in_place_type<Kind>, std::forward<K>(kind)));
      },
      std::move(message.as_variant()));
  const auto started = std::ranges::count_if(task.operations(), [](const ui::Operation& o) {
    const auto* perform = std::get_if<ui::op::Perform>(&o);
    return perform != nullptr && !perform->background;
  });
  if (reply || started > 0) {
    app.tasks_in_flight += static_cast<uint32_t>(started);
    app.busy = app.tasks_in_flight > 0;
  }
  return task;
}
