/*
 * Brings a database file, empty or made by an older release, to the schema the program reads: one
 * fixed sequence of steps, then the history indexes, then a record of each registered version. A
 * step is SQL that a second run leaves without effect (CREATE IF NOT EXISTS, INSERT OR IGNORE,
 * updates that skip rows already holding their value), or a column add or a table or column rename
 * that first reads what the file has. Each table exists under its current name before a step adds
 * to it or reads it. Names spliced into ALTER statements are checked when the program is compiled.
 */
#include "database/schema/migrations.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "database/access/statement.h"
#include "database/access/transaction.h"
#include "database/schema/register.h"
#include "database/schema/table_definitions.h"
#include "models/settings.h"

namespace {

using db::Row;

// On a file that already has this table the CREATE does nothing and the add steps after it supply
// what is missing; on an empty file every column is made here, so those steps find theirs and
// skip.
constexpr std::string_view kCreateMenuItems =
    "CREATE TABLE IF NOT EXISTS menu_items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, category "
    "TEXT NOT NULL DEFAULT 'Other', category_id INTEGER, price_cents INTEGER NOT NULL "
    "CHECK(price_cents >= 0), status TEXT NOT NULL DEFAULT 'active' CHECK(status IN "
    "('active','inactive')))";
// Only the first columns of a sale: the money, cashier, order, shift and payment columns come from
// the add steps further down. AUTOINCREMENT keeps the highest id in sqlite_sequence, so the id of
// a deleted sale is not handed out again.
constexpr std::string_view kCreateSales =
    "CREATE TABLE IF NOT EXISTS sales (id INTEGER PRIMARY KEY AUTOINCREMENT, total_cents INTEGER "
    "NOT NULL, service_type TEXT NOT NULL DEFAULT 'Dine in', table_number INTEGER, created_at TEXT "
    "NOT NULL DEFAULT CURRENT_TIMESTAMP)";
// No modifiers column here, since an add step gives it to every file; an old file whose table
// names its item column product_id keeps that name until the rename step right after.
constexpr std::string_view kCreateSaleItems =
    "CREATE TABLE IF NOT EXISTS sale_items (sale_id INTEGER NOT NULL REFERENCES sales(id), "
    "menu_item_id INTEGER NOT NULL REFERENCES menu_items(id), quantity INTEGER NOT NULL, "
    "unit_price_cents INTEGER NOT NULL)";
// The CHECK lets the table hold one row only, the one with id 1.
constexpr std::string_view kCreateRestaurant =
    "CREATE TABLE IF NOT EXISTS restaurant (id INTEGER PRIMARY KEY CHECK(id = 1), name TEXT NOT "
    "NULL, phone TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
// One row as well, seeded just after; the port's range is that of TCP ports, 1 to 65535.
constexpr std::string_view kCreatePosSettings =
    "CREATE TABLE IF NOT EXISTS pos_settings (id INTEGER PRIMARY KEY CHECK(id=1), printer_host "
    "TEXT, printer_port INTEGER NOT NULL DEFAULT 9100 CHECK(printer_port BETWEEN 1 AND 65535))";
// A new file's printer port is the program's default: the statement states it as a file keeps
// it, and the compiler holds the two together.
constexpr bool states_default_port(std::string_view create) {
  constexpr std::string_view column = "printer_port INTEGER NOT NULL DEFAULT ";
  const size_t at = create.find(column);
  if (at == std::string_view::npos) return false;
  const std::string_view rest = create.substr(at + column.size());
  const size_t digits = rest.find_first_not_of("0123456789");
  uint32_t port = 0;
  for (char c : rest.substr(0, digits)) port = port * 10 + static_cast<uint32_t>(c - '0');
  return digits > 0 && digits <= 5 && port == kDefaultPrinterPort;
}
// The build stops if the statement's default and kDefaultPrinterPort differ.
static_assert(states_default_port(kCreatePosSettings));
// The new row takes every column's default; OR IGNORE leaves a file's existing row and its
// settings as they are.
constexpr std::string_view kSeedPosSettings = "INSERT OR IGNORE INTO pos_settings (id) VALUES (1)";
// NOCASE makes the UNIQUE refuse two usernames that differ only in letter case.
constexpr std::string_view kCreateUsers =
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
    "username TEXT NOT NULL COLLATE NOCASE UNIQUE, password_hash TEXT NOT NULL, role TEXT NOT NULL "
    "CHECK(role IN ('admin','staff')), status TEXT NOT NULL DEFAULT 'active' CHECK(status IN "
    "('active','inactive')), created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
// The money columns and total_cents are not here: the add steps give them to every file, each
// defaulting to 0.
constexpr std::string_view kCreateOrders =
    "CREATE TABLE IF NOT EXISTS orders (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT "
    "NULL CHECK(status IN ('open','sent_to_kitchen','ready','billing','paid','cancelled')), "
    "service_type TEXT NOT NULL, table_number INTEGER, cashier_user_id INTEGER NOT NULL "
    "REFERENCES users(id), created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, updated_at TEXT NOT "
    "NULL DEFAULT CURRENT_TIMESTAMP)";
// One line per menu item per order, the quantity held in the row; deleting an order removes its
// lines only with foreign keys on, which the first step turns on for the connection it runs on.
constexpr std::string_view kCreateOrderItems =
    "CREATE TABLE IF NOT EXISTS order_items (order_id INTEGER NOT NULL REFERENCES orders(id) ON "
    "DELETE CASCADE, menu_item_id INTEGER NOT NULL REFERENCES menu_items(id), quantity INTEGER NOT "
    "NULL CHECK(quantity > 0), unit_price_cents INTEGER NOT NULL CHECK(unit_price_cents >= 0), "
    "PRIMARY KEY(order_id, menu_item_id))";
// Table numbers are unique and above zero; seats and reserved have defaults, so the seed gives
// only number and seats.
constexpr std::string_view kCreateRestaurantTables =
    "CREATE TABLE IF NOT EXISTS restaurant_tables (id INTEGER PRIMARY KEY AUTOINCREMENT, number "
    "INTEGER NOT NULL UNIQUE CHECK(number > 0), seats INTEGER NOT NULL DEFAULT 2 CHECK(seats > 0), "
    "reserved INTEGER NOT NULL DEFAULT 0 CHECK(reserved IN (0,1)), created_at TEXT NOT NULL "
    "DEFAULT CURRENT_TIMESTAMP)";
// Only the missing numbers: an ignored row still advances the AUTOINCREMENT counter, which
// would write the file at every start.
constexpr std::string_view kSeedTables =
    "INSERT OR IGNORE INTO restaurant_tables (number, seats) SELECT column1, column2 FROM (VALUES "
    "(1,2),(2,2),(3,4),(4,4),(5,4),(6,4),(7,6),(8,6)) WHERE NOT EXISTS (SELECT 1 FROM "
    "restaurant_tables WHERE number = column1)";
// At most one order per table number that is neither paid nor cancelled; orders with no table
// number are outside the index, so any number of them may be open.
constexpr std::string_view kCreateOneActiveOrderPerTable =
    "CREATE UNIQUE INDEX IF NOT EXISTS one_active_order_per_table ON orders(table_number) WHERE "
    "table_number IS NOT NULL AND status NOT IN ('paid','cancelled')";
// A shift is open while its closed_at is NULL, the condition the index after it uses.
constexpr std::string_view kCreateShifts =
    "CREATE TABLE IF NOT EXISTS shifts (id INTEGER PRIMARY KEY AUTOINCREMENT, cashier_user_id "
    "INTEGER NOT NULL REFERENCES users(id), opening_float_cents INTEGER NOT NULL "
    "CHECK(opening_float_cents >= 0), closing_cash_cents INTEGER, expected_cash_cents INTEGER, "
    "variance_cents INTEGER, opened_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, closed_at TEXT)";
// A second open shift for the same cashier fails on insert.
constexpr std::string_view kCreateOneOpenShiftPerCashier =
    "CREATE UNIQUE INDEX IF NOT EXISTS one_open_shift_per_cashier ON shifts(cashier_user_id) "
    "WHERE closed_at IS NULL";
// Rates are in basis points, so the CHECKs allow 0 to 10000, the whole amount, and the staff
// discount limit starts at 2000, a fifth; a single row, as with pos_settings.
constexpr std::string_view kCreateFinancialSettings =
    "CREATE TABLE IF NOT EXISTS financial_settings (id INTEGER PRIMARY KEY CHECK(id=1), "
    "tax_rate_bps INTEGER NOT NULL DEFAULT 0 CHECK(tax_rate_bps BETWEEN 0 AND 10000), "
    "tax_inclusive INTEGER NOT NULL DEFAULT 0 CHECK(tax_inclusive IN (0,1)), service_charge_bps "
    "INTEGER NOT NULL DEFAULT 0 CHECK(service_charge_bps BETWEEN 0 AND 10000), "
    "staff_discount_limit_bps INTEGER NOT NULL DEFAULT 2000 CHECK(staff_discount_limit_bps "
    "BETWEEN 0 AND 10000))";
// A file that has the row keeps its rates.
constexpr std::string_view kSeedFinancialSettings =
    "INSERT OR IGNORE INTO financial_settings (id) VALUES (1)";
// The back-fills and the category updates below pass over the rows that already hold what they
// would write, so that a start of an up-to-date file changes no row.
constexpr std::string_view kBackfillSales =
    "UPDATE sales SET subtotal_cents=total_cents WHERE subtotal_cents=0 AND discount_cents=0 AND "
    "service_charge_cents=0 AND tax_cents=0 AND tip_cents=0 AND total_cents<>subtotal_cents";
// With the total 0, a row changes when its lines sum to something or its subtotal is not 0.
constexpr std::string_view kBackfillOrders =
    "UPDATE orders SET subtotal_cents=COALESCE((SELECT SUM(quantity*unit_price_cents) FROM "
    "order_items WHERE order_id=orders.id),0), total_cents=COALESCE((SELECT "
    "SUM(quantity*unit_price_cents) FROM order_items WHERE order_id=orders.id),0) WHERE "
    "total_cents=0 AND discount_cents=0 AND service_charge_cents=0 AND tax_cents=0 AND "
    "tip_cents=0 AND (subtotal_cents<>0 OR COALESCE((SELECT SUM(quantity*unit_price_cents) FROM "
    "order_items WHERE order_id=orders.id),0)<>0)";
// A refund names the sale it returns money from and the user who authorized it; its amount must be
// above zero and its method one of four.
constexpr std::string_view kCreateRefunds =
    "CREATE TABLE IF NOT EXISTS refunds (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER "
    "NOT NULL REFERENCES sales(id), amount_cents INTEGER NOT NULL CHECK(amount_cents > 0), method "
    "TEXT NOT NULL CHECK(method IN ('cash','card','bank_transfer','other')), reason TEXT NOT NULL, "
    "authorized_by INTEGER NOT NULL REFERENCES users(id), created_at TEXT NOT NULL DEFAULT "
    "CURRENT_TIMESTAMP)";
// By the two triggers that follow, entries can be added but not changed or removed.
constexpr std::string_view kCreateAuditLog =
    "CREATE TABLE IF NOT EXISTS audit_log (id INTEGER PRIMARY KEY AUTOINCREMENT, actor_user_id "
    "INTEGER NOT NULL REFERENCES users(id), action TEXT NOT NULL, entity_type TEXT NOT NULL, "
    "entity_id INTEGER NOT NULL, details TEXT NOT NULL, created_at TEXT NOT NULL DEFAULT "
    "CURRENT_TIMESTAMP)";
// Fires before the change, so RAISE(ABORT) ends the UPDATE statement and no row of the log is
// altered.
constexpr std::string_view kCreateAuditNoUpdate =
    "CREATE TRIGGER IF NOT EXISTS audit_log_no_update BEFORE UPDATE ON audit_log BEGIN SELECT "
    "RAISE(ABORT, 'audit log is immutable'); END";
// The same for DELETE: no entry can be removed.
constexpr std::string_view kCreateAuditNoDelete =
    "CREATE TRIGGER IF NOT EXISTS audit_log_no_delete BEFORE DELETE ON audit_log BEGIN SELECT "
    "RAISE(ABORT, 'audit log is immutable'); END";
// These ids go in only where no row holds them; with no category given they take 'Other', which
// the next step replaces.
constexpr std::string_view kSeedFirstItems =
    "INSERT OR IGNORE INTO menu_items (id, name, price_cents) VALUES "
    "(1,'Espresso',250),(2,'Iced Latte',400),(3,'Croissant',320),(4,'Matcha Tea',450),"
    "(5,'Sandwich',600)";
// Sets the category of rows 1 to 5 by id alone, and only where it differs, so a second run updates
// no row.
constexpr std::string_view kSetFirstItemCategories =
    "UPDATE menu_items SET category = seed.column2 FROM (VALUES (1,'Coffee'),(2,'Coffee'),"
    "(3,'Bakery'),(4,'Drinks'),(5,'Main dishes')) AS seed WHERE menu_items.id = seed.column1 AND "
    "menu_items.category IS NOT seed.column2";
// Seeded with their categories, so no update follows them.
constexpr std::string_view kSeedMoreItems =
    "INSERT OR IGNORE INTO menu_items (id, name, category, price_cents) VALUES "
    "(6,'Chicken Fried Rice','Main dishes',750),(7,'Beef Noodles','Main dishes',850),"
    "(8,'Caesar Salad','Starters',550),(9,'French Fries','Starters',350),"
    "(10,'Cheesecake','Desserts',450),(11,'Lemon Soda','Drinks',300)";
// As with usernames, names that differ only in case count as one.
constexpr std::string_view kCreateMenuCategories =
    "CREATE TABLE IF NOT EXISTS menu_categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT "
    "NOT NULL COLLATE NOCASE UNIQUE, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
// Only the names not there yet, for the same reason as the seeded tables.
constexpr std::string_view kCategoriesFromItems =
    "INSERT OR IGNORE INTO menu_categories (name) SELECT DISTINCT trim(category) FROM menu_items "
    "WHERE trim(category) <> '' AND NOT EXISTS (SELECT 1 FROM menu_categories WHERE name = "
    "trim(menu_items.category))";
// Each item without a category_id takes the id of the category whose name matches its category
// text ignoring case; one with no such category keeps NULL, so a second run changes nothing unless
// a matching category has been added since.
constexpr std::string_view kLinkItemsToCategories =
    "UPDATE menu_items SET category_id = (SELECT id FROM menu_categories WHERE name = "
    "menu_items.category COLLATE NOCASE) WHERE category_id IS NULL AND EXISTS (SELECT 1 FROM "
    "menu_categories WHERE name = menu_items.category COLLATE NOCASE)";
// Indexes for the statements that would otherwise read all history: a receipt's lines, a
// cashier's shifts and their sums, a sale's refunds, the open orders newest first, today's sales
// and refunds, the report's best sellers, and the rows the money back-fills look for.
constexpr std::string_view kHistoryIndexes[] = {
    "CREATE INDEX IF NOT EXISTS sale_items_by_sale ON sale_items(sale_id)",
    "CREATE INDEX IF NOT EXISTS sale_items_by_menu_item ON sale_items(menu_item_id, quantity, "
    "unit_price_cents)",
    "CREATE INDEX IF NOT EXISTS sales_by_shift ON sales(shift_id)",
    // A shift's cash and other sums read from the index alone, not from every sale's row;
    // sales of no shift, years of them on an old file, stay out of it.
    "CREATE INDEX IF NOT EXISTS shift_sales_by_method ON sales(shift_id, payment_method, "
    "total_cents) WHERE shift_id IS NOT NULL",
    "CREATE INDEX IF NOT EXISTS sales_by_time ON sales(created_at)",
    "CREATE INDEX IF NOT EXISTS sales_without_amounts ON sales(id) WHERE subtotal_cents=0 AND "
    "discount_cents=0 AND service_charge_cents=0 AND tax_cents=0 AND tip_cents=0",
    "CREATE INDEX IF NOT EXISTS shifts_by_cashier ON shifts(cashier_user_id)",
    "CREATE INDEX IF NOT EXISTS refunds_by_sale ON refunds(sale_id)",
    "CREATE INDEX IF NOT EXISTS refunds_by_time ON refunds(created_at)",
    "CREATE INDEX IF NOT EXISTS open_orders_by_change ON orders(updated_at) WHERE status NOT IN "
    "('paid','cancelled')",
    "CREATE INDEX IF NOT EXISTS orders_without_amounts ON orders(id) WHERE total_cents=0 AND "
    "discount_cents=0 AND service_charge_cents=0 AND tax_cents=0 AND tip_cents=0",
};
// Made as the last step; record_version writes into it after every step has run.
constexpr std::string_view kCreateSchemaMigrations =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT "
    "NULL, applied_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
// Not a step: record_version makes it while recording the version kVersionWithBackupHistory, in
// the same transaction as that version's row.
constexpr std::string_view kCreateBackupHistory =
    "CREATE TABLE IF NOT EXISTS backup_history (id INTEGER PRIMARY KEY AUTOINCREMENT, action TEXT "
    "NOT NULL CHECK(action IN ('backup','restore_safety')), path TEXT NOT NULL, schema_version "
    "INTEGER NOT NULL, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
// A version already recorded is skipped and keeps its first applied_at.
constexpr std::string_view kRecordVersion =
    "INSERT OR IGNORE INTO schema_migrations (version,name) VALUES (?,?)";

constexpr std::string_view kColumnNamesSql = "SELECT name FROM pragma_table_info(?)";
// SQLite binds values, never names: these take the names of the steps below, each a plain
// identifier (checked as the program is compiled), written in as they stand so that the
// statements SQLite keeps spell them as every release has.
constexpr std::string_view kRenameTableSql = "ALTER TABLE {} RENAME TO {}";
constexpr std::string_view kRenameColumnSql = "ALTER TABLE {} RENAME COLUMN {} TO {}";
// The definition is the step's own SQL.
constexpr std::string_view kAddColumnSql = "ALTER TABLE {} ADD COLUMN {} {}";

// NOT NULL with a default of 0: SQLite adds a NOT NULL column only with a non-NULL default, and
// existing rows take 0, the value the back-fills look for.
constexpr std::string_view kMoney = "INTEGER NOT NULL DEFAULT 0";
// The same rule gives existing lines an empty modifiers text.
constexpr std::string_view kModifiers = "TEXT NOT NULL DEFAULT ''";

// The registered version whose record also creates backup_history.
constexpr int64_t kVersionWithBackupHistory = 8;

// Tells run_step which of its four calls reads a step's texts.
enum class StepKind { Sql, AddColumn, RenameTable, RenameColumn };

// One step of the sequence; a, b and c mean what the kind needs.
struct Step {
  StepKind kind;
  // For Sql, a is the statement; for AddColumn, table, column and definition; for RenameTable, old
  // and new name; for RenameColumn, table, old and new name.
  std::string_view a, b = {}, c = {};
};

// b and c stay empty.
constexpr Step sql(std::string_view text) {
  return {StepKind::Sql, text};
}
// The definition is the column's type and constraints, written into the statement as they stand.
constexpr Step add(std::string_view table, std::string_view column, std::string_view definition) {
  return {StepKind::AddColumn, table, column, definition};
}

// The order matters: products is renamed before menu_items is created, so an old file's rows keep
// their table instead of an empty one being made beside it; each add follows the CREATE of its
// table; the back-fills follow the money columns they read; the linking of items follows
// category_id and the categories.
constexpr std::array kSteps = {
    sql("PRAGMA foreign_keys = ON"),
    Step{StepKind::RenameTable, "products", "menu_items"},
    sql(kCreateMenuItems),
    add("menu_items", "category", "TEXT NOT NULL DEFAULT 'Other'"),
    add("menu_items", "status",
        "TEXT NOT NULL DEFAULT 'active' CHECK(status IN ('active','inactive'))"),
    sql(kCreateSales),
    add("sales", "service_type", "TEXT NOT NULL DEFAULT 'Dine in'"),
    add("sales", "table_number", "INTEGER"),
    sql(kCreateSaleItems),
    Step{StepKind::RenameColumn, "sale_items", "product_id", "menu_item_id"},
    sql(kCreateRestaurant),
    add("restaurant", "phone", "TEXT NOT NULL DEFAULT ''"),
    sql(kCreatePosSettings),
    sql(kSeedPosSettings),
    sql(kCreateUsers),
    sql(kCreateOrders),
    sql(kCreateOrderItems),
    add("order_items", "modifiers", kModifiers),
    add("sale_items", "modifiers", kModifiers),
    add("orders", "cancellation_reason", "TEXT"),
    add("orders", "cancelled_by", "INTEGER"),
    sql(kCreateRestaurantTables),
    sql(kSeedTables),
    sql(kCreateOneActiveOrderPerTable),
    add("sales", "cashier_user_id", "INTEGER"),
    add("sales", "order_id", "INTEGER"),
    add("sales", "shift_id", "INTEGER"),
    add("sales", "payment_method", "TEXT NOT NULL DEFAULT 'cash'"),
    sql(kCreateShifts),
    sql(kCreateOneOpenShiftPerCashier),
    add("orders", "subtotal_cents", kMoney),
    add("orders", "discount_cents", kMoney),
    add("orders", "service_charge_cents", kMoney),
    add("orders", "tax_cents", kMoney),
    add("orders", "tip_cents", kMoney),
    add("sales", "subtotal_cents", kMoney),
    add("sales", "discount_cents", kMoney),
    add("sales", "service_charge_cents", kMoney),
    add("sales", "tax_cents", kMoney),
    add("sales", "tip_cents", kMoney),
    add("orders", "total_cents", kMoney),
    sql(kCreateFinancialSettings),
    sql(kSeedFinancialSettings),
    sql(kBackfillSales),
    sql(kBackfillOrders),
    sql(kCreateRefunds),
    sql(kCreateAuditLog),
    sql(kCreateAuditNoUpdate),
    sql(kCreateAuditNoDelete),
    sql(kSeedFirstItems),
    sql(kSetFirstItemCategories),
    sql(kSeedMoreItems),
    sql(kCreateMenuCategories),
    sql(kCategoriesFromItems),
    add("menu_items", "category_id", "INTEGER"),
    sql(kLinkItemsToCategories),
    sql(kCreateSchemaMigrations),
};
// 48 steps, the money columns counted as one.
static_assert(kSteps.size() == 48 + 9);

// Lower-case ASCII letters, digits and underscores, not led by a digit: a name that reads as
// itself unquoted, with nothing in it that could end the name or the statement.
constexpr bool is_plain_name(std::string_view name) {
  // "menu_items" and "tip_cents" pass; "Menu", "1st" and an empty name fail.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  return std::ranges::all_of(
      name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The names a step writes into a statement: table and column, or the old and new names.
constexpr bool names_plain(const Step& step) {
  // A plain statement is written as it stands and splices in no names.
  if (step.kind == StepKind::Sql) return true;
  // c is a name only for a column rename; for an add it is SQL and is not checked here.
  const bool third = step.kind == StepKind::RenameColumn;
  return is_plain_name(step.a) && is_plain_name(step.b) && (!third || is_plain_name(step.c));
}
// The build stops if any step would splice a name that is not plain.
static_assert(std::ranges::all_of(kSteps, names_plain));

// The names as SQLite stores them, one per column.
Result<std::vector<std::string>> column_names(db::Connection& conn, std::string_view table) {
  return db::query_all(conn, kColumnNamesSql, {table},
                       [](const Row& r) { return r.get<std::string>("name"); });
}

// "CATEGORY" is the category column to SQLite: one added beside it would be its duplicate.
bool contains(const std::vector<std::string>& names, std::string_view name) {
  // same_name decides, so "CATEGORY" matches a stored "category"; the first match ends the search.
  for (const auto& n : names)
    if (db::same_name(n, name)) return true;
  return false;
}

// Renames only an old table whose new name is not taken: on a file with both, the old one is left
// alone, and once renamed a second run finds no old one.
Status rename_legacy_table(db::Connection& conn, std::string_view from, std::string_view to) {
  QV_TRY(bool old_present, table_exists(conn, from));
  QV_TRY(bool new_present, table_exists(conn, to));
  if (!old_present || new_present) return {};
  QV_CHECK(db::execute(conn, fmt::format(kRenameTableSql, from, to)));
  return {};
}

// The same rule on columns: renamed only where the old name is there and the new one is not.
Status rename_legacy_column(db::Connection& conn, std::string_view table, std::string_view from,
                            std::string_view to) {
  QV_TRY(auto names, column_names(conn, table));
  if (!contains(names, from) || contains(names, to)) return {};
  QV_CHECK(db::execute(conn, fmt::format(kRenameColumnSql, table, from, to)));
  return {};
}

// A column the table already has, under any letter case, is left alone, so running the steps again
// adds nothing.
Status add_column_if_missing(db::Connection& conn, std::string_view table, std::string_view column,
                             std::string_view definition) {
  QV_TRY(auto names, column_names(conn, table));
  if (contains(names, column)) return {};
  QV_CHECK(db::execute(conn, fmt::format(kAddColumnSql, table, column, definition)));
  return {};
}

// A plain statement runs on each call; the other kinds first read the file and may do nothing.
Status run_step(db::Connection& conn, const Step& step) {
  switch (step.kind) {
    case StepKind::Sql:
      QV_CHECK(db::execute(conn, step.a));
      return {};
    case StepKind::AddColumn:
      return add_column_if_missing(conn, step.a, step.b, step.c);
    case StepKind::RenameTable:
      return rename_legacy_table(conn, step.a, step.b);
    case StepKind::RenameColumn:
      return rename_legacy_column(conn, step.a, step.b, step.c);
  }
  // Reached only by a kind outside the four.
  return {};
}

// Both statements run in one immediate transaction, which takes the write lock at its start; an
// error from either returns before the commit.
Status record_version(db::Connection& conn, const MigrationEntry& entry) {
  QV_TRY(auto tx, db::Transaction::begin_immediate(conn));
  if (entry.version == kVersionWithBackupHistory)
    QV_CHECK(db::execute(tx.conn(), kCreateBackupHistory));
  QV_CHECK(db::execute(tx.conn(), kRecordVersion, {entry.version, entry.name}));
  return tx.commit();
}

}  // namespace

// Each pair is a table and the old name of one of its columns, taken from the rename steps, here
// sale_items and product_id; the restore checks accept such a column when a file keeps it.
std::vector<std::pair<std::string_view, std::string_view>> legacy_column_names() {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  for (const auto& step : kSteps)
    if (step.kind == StepKind::RenameColumn) out.emplace_back(step.a, step.b);
  return out;
}

// Stops at the first step that fails and gives its error; a later run starts over, and the steps
// skip what is already there.
Status run_migrations(db::Connection& conn) {
  for (const auto& step : kSteps) QV_CHECK(run_step(conn, step));
  // After the steps, because the indexes name columns that add steps make, such as sales.shift_id
  // and payment_method.
  for (std::string_view index : kHistoryIndexes) QV_CHECK(db::execute(conn, index));
  // Versions are recorded only once every step and index has run, each in its own transaction.
  for (const auto& entry : migration_register()) QV_CHECK(record_version(conn, entry));
  return {};
}
