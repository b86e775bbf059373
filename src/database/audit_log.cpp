#include "database/audit_log.h"

#include "database/access/statement.h"

namespace {

constexpr std::string_view kInsertAuditSql =
    "INSERT INTO audit_log (actor_user_id, action, entity_type, entity_id, details) VALUES (?, ?, "
    "?, ?, ?)";

}  // namespace

Status audit(db::Connection& conn, int64_t actor_user_id, std::string_view action,
             std::string_view entity_type, int64_t entity_id, std::string_view details) {
  QV_CHECK(
      db::execute(conn, kInsertAuditSql, {actor_user_id, action, entity_type, entity_id, details}));
  return {};
}
