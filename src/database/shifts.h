#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/access/connection.h"
#include "util/result.h"

struct ShiftData;

// Cash-drawer shifts, each operation on the given cashier's shifts only. Expected cash is the
// opening float plus the shift's cash sales less the cash refunds of its sales, whatever those
// sales were paid with; variance is counted less expected.

// The open shift, if any, and the newest closed ones (50 rows in all).
Result<ShiftData> load_shift_data(const std::string& db_path, int64_t cashier_user_id);

// The shifts after opening one; a cashier has at most one open.
Result<ShiftData> open_shift(const std::string& db_path, int64_t cashier_user_id,
                             int64_t opening_float_cents);

// Stores the counted cash with the expected cash and the variance, audited; then the shifts.
Result<ShiftData> close_shift(const std::string& db_path, int64_t cashier_user_id,
                              int64_t counted_cash_cents);

struct OpenShift {
  int64_t id = 0;
  int64_t opening_float_cents = 0;
};

// The cashier's open shift, on the caller's connection and inside its transaction: the shift a
// sale belongs to and the one a close ends.
Result<std::optional<OpenShift>> find_open_shift(db::Connection& conn, int64_t cashier_user_id);
