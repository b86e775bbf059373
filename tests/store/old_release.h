#pragma once

// A file as an early release of the program wrote it: the menu still called products, the
// sale lines' product_id, no money columns, no register and none of the later tables.
inline constexpr const char* kOldReleaseSql = R"(
    CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price_cents INTEGER NOT NULL);
    INSERT INTO products VALUES (1, 'House Coffee', 200), (20, 'Green Tea', 150);
    CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, total_cents INTEGER NOT NULL,
                        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
    INSERT INTO sales (total_cents) VALUES (550), (0);
    CREATE TABLE sale_items (sale_id INTEGER NOT NULL REFERENCES sales(id),
                             product_id INTEGER NOT NULL REFERENCES products(id),
                             quantity INTEGER NOT NULL, unit_price_cents INTEGER NOT NULL);
    INSERT INTO sale_items VALUES (1, 1, 2, 200), (1, 20, 1, 150);
    CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,
                        username TEXT NOT NULL COLLATE NOCASE UNIQUE, password_hash TEXT NOT NULL,
                        role TEXT NOT NULL, status TEXT NOT NULL DEFAULT 'active',
                        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
    INSERT INTO users (name, username, password_hash, role) VALUES ('Ana', 'ana', 'x', 'admin');
    CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL,
                         service_type TEXT NOT NULL, table_number INTEGER,
                         cashier_user_id INTEGER NOT NULL REFERENCES users(id),
                         created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
                         updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
    INSERT INTO orders (status, service_type, table_number, cashier_user_id)
      VALUES ('open', 'Dine in', 3, 1), ('open', 'Takeaway', NULL, 1);
    CREATE TABLE order_items (order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
                              menu_item_id INTEGER NOT NULL REFERENCES products(id),
                              quantity INTEGER NOT NULL, unit_price_cents INTEGER NOT NULL,
                              PRIMARY KEY(order_id, menu_item_id));
    INSERT INTO order_items VALUES (1, 1, 3, 200), (1, 20, 2, 150);
  )";

// What a migrated file holds that the program's own rules apply to: an administrator, an
// audit row, two orders on one table (one of them paid) and an open shift.
inline constexpr const char* kOwnRulesSql = R"(
    INSERT INTO users (name, username, password_hash, role) VALUES ('Ana', 'ana', 'x', 'admin');
    INSERT INTO audit_log (actor_user_id, action, entity_type, entity_id, details)
      VALUES (1, 'void', 'order', 1, 'Wrong table');
    INSERT INTO orders (status, service_type, table_number, cashier_user_id)
      VALUES ('open', 'Dine in', 4, 1), ('paid', 'Dine in', 4, 1);
    INSERT INTO shifts (cashier_user_id, opening_float_cents) VALUES (1, 1000);
  )";

// A file that holds an early release's names beside the current ones: the products table and
// the sale lines' product_id stay as they are.
inline constexpr const char* kLegacyNamesBesideCurrentSql = R"(
    CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
    INSERT INTO products VALUES (1, 'Left over');
    CREATE TABLE sale_items (sale_id INTEGER NOT NULL, product_id INTEGER,
                             menu_item_id INTEGER NOT NULL, quantity INTEGER NOT NULL,
                             unit_price_cents INTEGER NOT NULL);
    CREATE TABLE menu_items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price_cents INTEGER NOT NULL);
  )";

// Rows an up-to-date file may hold that the migrations' back-fills and seeds look at.
struct ArrangedFile {
  const char* what;
  const char* sql;
};
inline constexpr ArrangedFile kArrangedFiles[] = {
    {"nothing", ""},
    {"sales written before their amounts",
     "INSERT INTO sales (total_cents) VALUES (550), (0);"
     "INSERT INTO sales (total_cents, tax_cents) VALUES (300, 30);"
     "INSERT INTO sales (total_cents, subtotal_cents) VALUES (700, 700);"},
    {"orders written before their amounts, and ones paid in parts",
     "INSERT INTO users (name, username, password_hash, role) VALUES ('Ana','ana','x','admin');"
     "INSERT INTO orders (status, service_type, cashier_user_id) VALUES ('open','Takeaway',1),"
     "('paid','Takeaway',1),('open','Takeaway',1),('paid','Takeaway',1),('open','Takeaway',1);"
     "INSERT INTO order_items VALUES (1,1,3,200,''),(1,2,1,150,''),(3,4,2,0,'');"
     "UPDATE orders SET subtotal_cents = 300 WHERE id = 4;"
     "UPDATE orders SET subtotal_cents = 500, discount_cents = 100 WHERE id = 5;"},
    {"the first items' categories changed",
     "UPDATE menu_items SET category = 'Hot drinks' WHERE id = 1;"
     "UPDATE menu_items SET category = 'coffee' WHERE id = 2;"
     "UPDATE menu_items SET category = 'Coffee' WHERE id = 6;"},
    {"categories that only items name, and items without one",
     "INSERT INTO menu_items (id, name, category, price_cents) VALUES (12,'Soup','Soups',500),"
     "(13,'Broth',' soups ',400),(14,'Mystery','  ',100),(15,'Stew','Stews',700),"
     "(16,'Tea','drinks',200);"
     "UPDATE menu_items SET category_id = NULL WHERE id = 3;"},
    {"a seeded table renumbered and a seeded item gone",
     "UPDATE restaurant_tables SET number = 18 WHERE number = 8;"
     "DELETE FROM menu_items WHERE id = 3;"},
};
