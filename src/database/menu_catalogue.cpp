#include "database/menu_catalogue.h"

#include "database/access/statement.h"

namespace {

using db::Row;

constexpr std::string_view kMenuItems =
    "SELECT m.id, m.name, m.category_id, c.name AS category, m.price_cents, m.status FROM "
    "menu_items m JOIN menu_categories c ON c.id = m.category_id ORDER BY c.name, m.name";
constexpr std::string_view kCategories =
    "SELECT id, name FROM menu_categories ORDER BY name COLLATE NOCASE";

Result<MenuItem> read_menu_item(const Row& r) {
  MenuItem m;
  QV_TRY(m.id, r.get<int64_t>("id"));
  QV_TRY(m.name, r.get<std::string>("name"));
  QV_TRY(m.category_id, r.get<int64_t>("category_id"));
  QV_TRY(m.category, r.get<std::string>("category"));
  QV_TRY(m.price_cents, r.get<int64_t>("price_cents"));
  QV_TRY(auto status, r.get<std::string>("status"));
  m.status = read_menu_item_status(status);
  return m;
}

Result<MenuCategory> read_category(const Row& r) {
  MenuCategory c;
  QV_TRY(c.id, r.get<int64_t>("id"));
  QV_TRY(c.name, r.get<std::string>("name"));
  return c;
}

}  // namespace

Result<std::vector<MenuItem>> fetch_menu_items(db::Connection& conn) {
  return db::query_all(conn, kMenuItems, {}, read_menu_item);
}

Result<std::vector<MenuCategory>> fetch_categories(db::Connection& conn) {
  return db::query_all(conn, kCategories, {}, read_category);
}
