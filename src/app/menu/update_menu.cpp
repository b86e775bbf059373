#include "app/menu/update_menu.h"

#include <utility>
#include <variant>

namespace {

using Task = ui::Task<Message>;

// Not built yet: the menu screen brings a handler for each kind of this area; until then
// every kind changes nothing, and this catch-all goes when they come.
Task on(App&, const auto&) {
  return Task::none();
}

}  // namespace

ui::Task<Message> update_menu(App& app, MenuMessage message) {
  return std::visit([&app](auto&& kind) { return on(app, std::move(kind)); }, std::move(message));
}
