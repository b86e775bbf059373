/*
 * Reads and writes the menu. Items are listed joined to their category's name, and categories are
 * listed alphabetically. A category is added after validation, and an item is inserted or updated.
 * Each write opens its own connection. save_menu_item reads the whole menu back on that same
 * connection after writing, so the result includes the change. create_category returns only the
 * new row, built from last_insert_rowid and the trimmed name.
 */
#include "database/menu_catalogue.h"

#include "database/access/errors.h"
#include "database/access/statement.h"
#include "models/menu.h"
#include "util/text.h"

namespace {

using db::Row;

// The inner JOIN leaves out any item whose category_id matches no category row.
constexpr std::string_view kMenuItems =
    "SELECT m.id, m.name, m.category_id, c.name AS category, m.price_cents, m.status FROM "
    "menu_items m JOIN menu_categories c ON c.id = m.category_id ORDER BY c.name, m.name";
constexpr std::string_view kCategories =
    "SELECT id, name FROM menu_categories ORDER BY name COLLATE NOCASE";

// Duplicate names are rejected by the schema's UNIQUE constraint, and create_category turns that
// error into the friendly text.
constexpr std::string_view kInsertCategory = "INSERT INTO menu_categories (name) VALUES (?)";
// The category name text is written next to category_id exactly as the caller passes it; the two
// are not compared.
constexpr std::string_view kUpdateItem =
    "UPDATE menu_items SET name = ?, category_id = ?, category = ?, price_cents = ?, status = ? "
    "WHERE id = ?";
constexpr std::string_view kInsertItem =
    "INSERT INTO menu_items (name, category_id, category, price_cents, status) VALUES (?, ?, ?, "
    "?, ?)";
constexpr size_t kMaxCategoryChars = 50;

Result<MenuItem> read_menu_item(const Row& r) {
  MenuItem m;
  QV_TRY(m.id, r.get<int64_t>("id"));
  QV_TRY(m.name, r.get<std::string>("name"));
  QV_TRY(m.category_id, r.get<int64_t>("category_id"));
  QV_TRY(m.category, r.get<std::string>("category"));
  QV_TRY(m.price_cents, r.get<int64_t>("price_cents"));
  QV_TRY(auto status, r.get<std::string>("status"));
  // The stored status text is turned into the enum by read_menu_item_status.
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

Result<MenuCategory> create_category(const std::string& db_path, std::string_view name) {
  // The name is trimmed before both checks, so an all-space name fails as required and surrounding
  // spaces do not count toward the limit.
  std::string trimmed = trim_white_space(name);
  if (trimmed.empty()) return fail("Category name is required");
  if (char_count(trimmed) > kMaxCategoryChars)
    return fail("Category name cannot exceed 50 characters");
  QV_TRY(auto conn, db::connect(db_path));
  auto inserted = db::execute(conn, kInsertCategory, {trimmed});
  // Only a UNIQUE failure gets the friendly text; any other database error keeps its own text.
  if (!inserted)
    return fail(db::map_unique_error(inserted.error(), "That category already exists"));
  // last_insert_rowid is read on the same connection straight after the insert, so it gives the
  // new category's id.
  return MenuCategory{.id = conn.last_insert_rowid(), .name = std::move(trimmed)};
}

Result<std::vector<MenuItem>> save_menu_item(const std::string& db_path, std::optional<int64_t> id,
                                             std::string_view name, int64_t category_id,
                                             std::string_view category_name, int64_t price_cents,
                                             MenuItemStatus status) {
  QV_TRY(auto conn, db::connect(db_path));
  // The status is converted to stored text once and used by whichever branch runs.
  const std::string status_text(stored_text(status));
  if (id) {
    // An id that matches no row updates nothing; the changed-row count from execute is not
    // checked.
    QV_CHECK(db::execute(conn, kUpdateItem,
                         {std::string(name), category_id, std::string(category_name), price_cents,
                          status_text, *id}));
  } else {
    QV_CHECK(db::execute(
        conn, kInsertItem,
        {std::string(name), category_id, std::string(category_name), price_cents, status_text}));
  }
  // The menu is re-read on the connection that just wrote, so the returned list includes the saved
  // item.
  return fetch_menu_items(conn);
}
