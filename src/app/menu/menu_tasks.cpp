#include "app/menu/menu_tasks.h"

#include <utility>
#include <vector>

#include "app/job_task.h"
#include "app/message.h"
#include "database/menu_catalogue.h"

ui::Task<Message> create_category_task(std::string db_path, std::string name) {
  return job_task(
      [db_path = std::move(db_path), name = std::move(name)] {
        return create_category(db_path, name);
      },
      [](Result<MenuCategory> result) { return Message::CategoryAdded{std::move(result)}; });
}

ui::Task<Message> save_menu_item_task(std::string db_path, std::optional<int64_t> id,
                                      MenuItem item) {
  return job_task(
      [db_path = std::move(db_path), id, item = std::move(item)] {
        return save_menu_item(db_path, id, item.name, item.category_id, item.category,
                              item.price_cents, item.status);
      },
      [](Result<std::vector<MenuItem>> result) {
        return Message::MenuItemSaved{std::move(result)};
      });
}
