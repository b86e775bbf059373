/*
 * Implements the SQLite access layer. Connection owns a sqlite3 handle, and Statement owns a
 * prepared statement plus the handle it uses for error texts. Row reads the current row of a
 * Statement with strict type checks, and Transaction pairs BEGIN with COMMIT or an automatic
 * ROLLBACK. A failure's text is taken from the connection's last error by db_error_text, so it
 * must be read before another call on that connection. The usual path is connect,
 * Statement::prepare, bind_all, then step or run. Outside namespace db the file also defines the
 * menu fetches and a load_initial that migrates and then reads the start-up data.
 */
#include "database/mod.h"

#include "database/migrations.h"
#include "database/tables.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace db {

namespace {

// A locked database is retried for up to 5000 ms before a call fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;

// Used only in decode error texts; any code not listed, including SQLITE_NULL, prints as "NULL".
std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

// An example result is: error occurred while decoding column "name": unexpected NULL where TEXT
// was expected.
std::string decode_error_text(std::string_view column, std::string_view problem) {
  return fmt::format("error occurred while decoding column \"{}\": {}", column, problem);
}

}  // namespace

std::string db_error_text(int extended_code, std::string_view message) {
  return fmt::format("error returned from database: (code: {}) {}", extended_code, message);
}

std::string db_error_text(sqlite3* handle) {
  // sqlite3_open_v2 leaves the handle null only when it could not allocate one, so the
  // out-of-memory code and its generic text are reported.
  if (handle == nullptr) return db_error_text(SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
  return db_error_text(sqlite3_extended_errcode(handle), sqlite3_errmsg(handle));
}

std::string communication_error_text(std::string_view system_text) {
  return fmt::format("error communicating with database: {}", system_text);
}

std::string map_unique_error(std::string error_text, std::string_view friendly) {
  // This is a plain substring search of the engine message. For example, "UNIQUE constraint
  // failed: menu_categories.name" inside a longer error text becomes the friendly text.
  if (error_text.find("UNIQUE constraint failed") != std::string::npos)
    return std::string(friendly);
  return error_text;
}

// An example result is: error occurred while decoding column "printer_port": value 70000 is out of
// range.
std::string out_of_range_text(std::string_view column, int64_t value) {
  return decode_error_text(column, fmt::format("value {} is out of range", value));
}

// ---- Connection ----

Connection::Connection(Connection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // The current handle is closed before the other's is taken, so it is not leaked. The
    // self-check keeps a connection from closing the handle it is about to keep.
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Connection::~Connection() {
  // sqlite3_close_v2 delays the actual close until every statement on the handle is finalised, so
  // destruction order does not matter here.
  if (handle_ != nullptr) sqlite3_close_v2(handle_);
}

int64_t Connection::changes() const {
  // This counts only the most recently completed INSERT, UPDATE or DELETE on this connection.
  return sqlite3_changes64(handle_);
}

int64_t Connection::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(handle_);
}

Status Connection::close() {
  if (handle_ == nullptr) return {};
  // sqlite3_close returns SQLITE_BUSY while statements remain unfinalised. In that case the handle
  // is kept and the destructor later closes it with close_v2.
  if (sqlite3_close(handle_) != SQLITE_OK) return fail(db_error_text(handle_));
  handle_ = nullptr;
  return {};
}

Result<Connection> open_connection(const std::string& db_path, bool read_only) {
  // Read-only mode never creates a file. NOMUTEX assumes one thread uses the connection. EXRESCODE
  // makes the open call itself report extended codes.
  const int flags =
      (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(db_path.c_str(), &raw, flags, nullptr);
  // The handle is owned from here on, even when the open failed.
  Connection conn(raw);
  // The error text is read from raw while conn still holds it; conn then closes the handle on
  // return.
  if (rc != SQLITE_OK) return fail(db_error_text(raw));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // SQLite turns foreign keys off for every new connection, so each open has to set them. If this
  // fails, conn closes the handle.
  QV_CHECK(execute(conn, "PRAGMA foreign_keys = ON"));
  return conn;
}

Result<Connection> connect(const std::string& db_path) {
  return open_connection(db_path, false);
}

Result<Connection> connect_read_only(const std::string& db_path) {
  return open_connection(db_path, true);
}

// ---- Row ----

int Row::column_count() const {
  // Row keeps a pointer to its Statement, so the Statement must outlive every Row taken from it.
  return sqlite3_column_count(stmt_->handle());
}

std::string Row::column_name(int index) const {
  const char* name = sqlite3_column_name(stmt_->handle(), index);
  // Without a name the column prints as its position, such as "2".
  return name != nullptr ? std::string(name) : std::to_string(index);
}

Result<int> Row::index_of(std::string_view column) const {
  // The name must match exactly, including case; -1 becomes an error naming the column.
  const int index = stmt_->column_index(column);
  if (index < 0) return fail(fmt::format("no column found for name: {}", column));
  return index;
}

Status Row::check_index(int index) const {
  const int n = column_count();
  // For example, with 2 columns, index 3 gives "the len is 2, but the index is 3".
  if (index < 0 || index >= n)
    return fail(
        fmt::format("column index out of bounds: the len is {}, but the index is {}", n, index));
  return {};
}

bool Row::null_at(int index) const {
  return sqlite3_column_type(stmt_->handle(), index) == SQLITE_NULL;
}

// Nothing is converted: an INTEGER stored where TEXT is read fails with "mismatched types;
// expected TEXT, found INTEGER".
Status Row::expect_type(int index, int sqlite_type) const {
  QV_CHECK(check_index(index));
  const int found = sqlite3_column_type(stmt_->handle(), index);
  if (found == sqlite_type) return {};
  if (found == SQLITE_NULL)
    return fail(decode_error_text(
        column_name(index),
        fmt::format("unexpected NULL where {} was expected", storage_class_name(sqlite_type))));
  return fail(decode_error_text(
      column_name(index), fmt::format("mismatched types; expected {}, found {}",
                                      storage_class_name(sqlite_type), storage_class_name(found))));
}

Result<int64_t> Row::read_int64(int index) const {
  QV_CHECK(expect_type(index, SQLITE_INTEGER));
  return static_cast<int64_t>(sqlite3_column_int64(stmt_->handle(), index));
}

Result<std::string> Row::read_text(int index) const {
  QV_CHECK(expect_type(index, SQLITE_TEXT));
  // The size is read after the text, so it is the byte length of that UTF-8 form. A null pointer
  // yields empty text.
  const auto* bytes = sqlite3_column_text(stmt_->handle(), index);
  const int size = sqlite3_column_bytes(stmt_->handle(), index);
  if (bytes == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
}

Result<bool> Row::is_null(std::string_view column) const {
  QV_TRY(int index, index_of(column));
  return null_at(index);
}

// ---- Statement ----

Result<Statement> Statement::prepare(Connection& conn, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // Only the first statement of sql is compiled, because the tail is discarded. Empty or
  // comment-only text succeeds with a null stmt, which bind, step and run treat as a statement
  // with no parameters and no rows.
  const int rc = sqlite3_prepare_v3(conn.handle(), sql.data(), static_cast<int>(sql.size()), 0,
                                    &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_finalize on a null pointer does nothing.
    sqlite3_finalize(stmt);
    return fail(db_error_text(conn.handle()));
  }
  return Statement(conn.handle(), stmt);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      column_names_(std::move(other.column_names_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held now is finalised before the other one is taken over.
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
    column_names_ = std::move(other.column_names_);
  }
  return *this;
}

int Statement::column_index(std::string_view name) const {
  if (stmt_ == nullptr) return -1;
  // The column names are filled on the first lookup and kept for later rows; reset empties them
  // again.
  if (column_names_.empty()) {
    const int n = sqlite3_column_count(stmt_);
    for (int i = 0; i < n; ++i) {
      const char* c = sqlite3_column_name(stmt_, i);
      column_names_.emplace_back(c != nullptr ? c : "");
    }
  }
  for (size_t i = 0; i < column_names_.size(); ++i)
    if (column_names_[i] == name) return static_cast<int>(i);
  return -1;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Status Statement::bind(int index, const Value& value) {
  // A null statement has nothing to bind; bind_all has already required zero values for it.
  if (stmt_ == nullptr) return {};
  int rc = SQLITE_OK;
  const auto& v = value.storage();
  if (const auto* n = std::get_if<int64_t>(&v)) {
    rc = sqlite3_bind_int64(stmt_, index, *n);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the Value may be destroyed before the
    // statement steps.
    rc = sqlite3_bind_text64(stmt_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else {
    // std::monostate, the nullopt case, binds NULL.
    rc = sqlite3_bind_null(stmt_, index);
  }
  if (rc != SQLITE_OK) return fail(db_error_text(db_));
  return {};
}

Status Statement::bind_all(const Params& params) {
  const int expected = stmt_ != nullptr ? sqlite3_bind_parameter_count(stmt_) : 0;
  // The value count must equal the placeholder count exactly. For example, 5 values for the 6
  // placeholders of kUpdateItem fail with "expected 6 parameters, got 5" before anything is bound.
  if (static_cast<size_t>(expected) != params.size())
    return fail(fmt::format("expected {} parameters, got {}", expected, params.size()));
  for (size_t i = 0; i < params.size(); ++i) QV_CHECK(bind(static_cast<int>(i + 1), params[i]));
  return {};
}

Result<bool> Statement::step() {
  if (stmt_ == nullptr) return false;  // an empty statement text
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any other code, such as SQLITE_BUSY after the timeout or a constraint failure, is reported
  // from the connection's last error.
  return fail(db_error_text(db_));
}

Result<int64_t> Statement::run() {
  for (;;) {
    // Result rows are stepped through and discarded until the statement is done.
    QV_TRY(bool has_row, step());
    if (!has_row) break;
  }
  // This is the connection's count for its last completed write, so a statement that writes
  // nothing reports the count left by an earlier one.
  return static_cast<int64_t>(sqlite3_changes64(db_));
}

Status Statement::reset() {
  column_names_.clear();  // a changed schema may prepare the statement anew
  if (stmt_ != nullptr && sqlite3_reset(stmt_) != SQLITE_OK) return fail(db_error_text(db_));
  return {};
}

void Statement::clear_bindings() {
  if (stmt_ != nullptr) sqlite3_clear_bindings(stmt_);
}

Result<int64_t> execute(Connection& conn, std::string_view sql, const Params& params) {
  // The statement is finalised by its destructor when execute returns, on success or failure.
  QV_TRY(auto stmt, Statement::prepare(conn, sql));
  QV_CHECK(stmt.bind_all(params));
  return stmt.run();
}

Status execute_batch(Connection& conn, std::string_view sql) {
  const std::string text(sql);
  // sqlite3_exec runs each statement in the text in turn and stops at the first error; statements
  // already run stay done.
  if (sqlite3_exec(conn.handle(), text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(db_error_text(conn.handle()));
  return {};
}

// ---- Transaction ----

Result<Transaction> Transaction::begin(Connection& conn) {
  // A plain BEGIN is deferred: locks are taken only at the first read or write.
  QV_CHECK(execute(conn, "BEGIN"));
  return Transaction(conn);
}

Transaction::Transaction(Transaction&& other) noexcept
    : conn_(other.conn_), open_(std::exchange(other.open_, false)) {}

Transaction::~Transaction() {
  // Once a commit has succeeded or a rollback has run, open_ is false and this does nothing.
  rollback();
}

Status Transaction::commit() {
  // If COMMIT fails, open_ stays true, so the destructor still rolls back.
  QV_CHECK(execute(*conn_, "COMMIT"));
  open_ = false;
  return {};
}

void Transaction::rollback() noexcept {
  if (!open_) return;
  // open_ is cleared first so a rollback is attempted only once. The ROLLBACK result is ignored
  // because this runs in a noexcept destructor.
  open_ = false;
  // Some errors end the transaction inside the engine already.
  if (sqlite3_get_autocommit(conn_->handle()) == 0)
    sqlite3_exec(conn_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace db

// ---- Initial load ----

namespace {

using db::Row;

constexpr std::string_view kMenuItems =
    "SELECT m.id, m.name, m.category_id, c.name AS category, m.price_cents, m.status FROM "
    "menu_items m JOIN menu_categories c ON c.id = m.category_id ORDER BY c.name, m.name";
constexpr std::string_view kCategories =
    "SELECT id, name FROM menu_categories ORDER BY name COLLATE NOCASE";
constexpr std::string_view kRestaurantName = "SELECT name FROM restaurant WHERE id = 1";
constexpr std::string_view kRestaurantPhone = "SELECT phone FROM restaurant WHERE id = 1";
constexpr std::string_view kUsersExist = "SELECT EXISTS(SELECT 1 FROM users)";
constexpr std::string_view kFinancialSettings =
    "SELECT tax_rate_bps, tax_inclusive, service_charge_bps, staff_discount_limit_bps FROM "
    "financial_settings WHERE id=1";
constexpr std::string_view kPrinterSettings =
    "SELECT printer_host, printer_port FROM pos_settings WHERE id=1";
// COALESCE gives 0 when schema_migrations has no rows.
constexpr std::string_view kSchemaVersion =
    "SELECT COALESCE(MAX(version),0) FROM schema_migrations";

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

Result<FinancialSettings> read_financial_settings(const Row& r) {
  FinancialSettings f;
  QV_TRY(f.tax_rate_bps, r.get<int64_t>("tax_rate_bps"));
  QV_TRY(f.tax_inclusive, r.get<bool>("tax_inclusive"));
  QV_TRY(f.service_charge_bps, r.get<int64_t>("service_charge_bps"));
  QV_TRY(f.staff_discount_limit_bps, r.get<int64_t>("staff_discount_limit_bps"));
  return f;
}

Result<PrinterSettings> read_printer_settings(const Row& r) {
  PrinterSettings p;
  QV_TRY(p.printer_host, r.get<std::optional<std::string>>("printer_host"));
  QV_TRY(p.printer_port, r.get<uint16_t>("printer_port"));
  return p;
}

Result<std::string> read_first_text(const Row& r) {
  return r.get<std::string>(0);
}

}  // namespace

Result<std::vector<MenuItem>> fetch_menu_items(db::Connection& conn) {
  return db::query_all(conn, kMenuItems, {}, read_menu_item);
}

Result<std::vector<MenuCategory>> fetch_categories(db::Connection& conn) {
  return db::query_all(conn, kCategories, {}, read_category);
}

// This version runs the migrations straight after connecting, without first reading the recorded
// version.
Result<InitialData> load_initial(const std::string& db_path) {
  QV_TRY(auto conn, db::connect(db_path));
  QV_CHECK(run_migrations(conn));
  InitialData d;
  QV_TRY(d.menu_items, fetch_menu_items(conn));
  QV_TRY(d.categories, fetch_categories(conn));
  QV_TRY(d.tables, fetch_tables(conn));
  QV_TRY(d.restaurant_name, db::query_optional(conn, kRestaurantName, {}, read_first_text));
  QV_TRY(auto phone, db::query_optional(conn, kRestaurantPhone, {}, read_first_text));
  d.restaurant_phone = phone.value_or("");
  QV_TRY(d.users_exist, db::query_value<bool>(conn, kUsersExist));
  QV_TRY(d.financial, db::query_one(conn, kFinancialSettings, {}, read_financial_settings));
  QV_TRY(d.printer, db::query_one(conn, kPrinterSettings, {}, read_printer_settings));
  // The version is the highest migration recorded once the run has finished.
  QV_TRY(d.schema_version, db::query_value<int64_t>(conn, kSchemaVersion));
  return d;
}
