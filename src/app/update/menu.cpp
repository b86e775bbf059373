#include "app/update/menu.h"

#include <utility>

#include "app/update/route.h"

namespace {

using Task = ui::Task<Message>;

// Not handled yet: the menu screen comes with its own handlers.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_menu(App& app, Message message) {
  return visit_area<Area::Menu>(std::move(message),
                                [&](auto kind) { return on(app, std::move(kind)); });
}
