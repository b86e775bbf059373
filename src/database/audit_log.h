#pragma once

#include <cstdint>
#include <string_view>

#include "database/access/connection.h"
#include "util/result.h"

// One insert-only row of the audit log, on the caller's connection and inside its
// transaction where it has one; an actor that names no user fails.
Status audit(db::Connection& conn, int64_t actor_user_id, std::string_view action,
             std::string_view entity_type, int64_t entity_id, std::string_view details);
