#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "models/enums.h"
#include "util/result.h"

// Money given back against a stored sale, authorised by an active administrator. The sale
// itself never changes; its refunds together never exceed its total.
Status record_refund(const std::string& db_path, int64_t sale_id, int64_t amount_cents,
                     PaymentMethod method, std::string_view reason, int64_t actor_user_id);
